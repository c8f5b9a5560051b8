// SPDX-License-Identifier: MIT
// Graphics services over the 640 x 350, 16-colour screen, with the drawing state
// (colour, fill, text style, justification) that each operation reads; the text
// services are in platform/text.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int16_t VGA = 9;
constexpr int16_t VGAMed = 1;

constexpr uint16_t DefaultFont = 0;
constexpr uint16_t TriplexFont = 1;
constexpr uint16_t SmallFont = 2;
constexpr uint16_t HorizDir = 0;

constexpr uint16_t LeftText = 0;
constexpr uint16_t CenterText = 1;
constexpr uint16_t RightText = 2;
constexpr uint16_t BottomText = 0;
constexpr uint16_t TopText = 2;

constexpr uint16_t EmptyFill = 0;
constexpr uint16_t SolidFill = 1;
constexpr uint16_t NormalPut = 0;

// Switches to the 640 x 350 x 16 screen, black, with the default drawing state.
// When graphics cannot start, the next drawing operation ends the program.
void InitGraph(int16_t& driver, int16_t& mode, const std::string& path);
// Leaves graphics; the screen goes back to text.
void CloseGraph();
// Fills the whole screen with colour 0.
void ClearDevice();
// Sets the colour of lines, outlines and text.
void SetColor(uint16_t color);
// Sets the fill pattern and colour of Bar and PieSlice.
void SetFillStyle(uint16_t pattern, uint16_t color);
// Fills a rectangle, both corners included, without outline.
void Bar(int x1, int y1, int x2, int y2);
// Draws a rectangle's outline as four lines: top, right, bottom, left.
void Rectangle(int x1, int y1, int x2, int y2);
// Draws a one-pixel line, both ends included, clipped to the screen.
void Line(int x1, int y1, int x2, int y2);
// A point of a chain of lines (Lines).
struct LinePoint {
  int32_t x, y;
};
// Draws a line from each of the count points to the next, as count - 1 Line calls
// would, each logged as a Line: a traced path, told to the screen as a whole.
void Lines(const LinePoint* points, size_t count);
// Draws a filled, outlined pie slice; 0..360 is a disc whose vertical radius is
// radius x aspect / 10000.
void PieSlice(int x, int y, int startAngle, int endAngle, int radius);
// Bytes that GetImage needs for the rectangle.
uint16_t ImageSize(int x1, int y1, int x2, int y2);
// Copies the rectangle, both corners included, into block.
void GetImage(int x1, int y1, int x2, int y2, void* block);
// Puts a GetImage copy back with its top-left corner at (x, y).
void PutImage(int x, int y, const void* block, uint16_t operation);

// The driver's aspect factor: vertical radius = radius x aspect / 10000.
extern const int AspectRatio;
// Whether graphics are started (between a successful InitGraph and CloseGraph).
bool GraphicsActive();
// Puts every drawing state back to the start of the program, for tests.
void ResetGraphics();
