// SPDX-License-Identifier: MIT
// The picture on the screen as drawing primitives, kept beside the pixels so that
// it can be written as a vector drawing. It never logs or draws: the draw log and
// the screen are the same with and without it.
#pragma once

#include <cstdint>
#include <vector>

struct PicturePoint {
  int32_t x, y;
};

// One thing drawn, in screen pixels (both corners included).
struct PicturePrimitive {
  enum Kind : uint8_t {
    Lines,      // a polyline through points, one pixel wide, square ends
    Text,       // a stroke-font text: polylines split at the marks points[i].x == INT32_MIN
    Bar,        // a filled rectangle a..c, b..d
    Rectangle,  // an outline a..c, b..d
    Pie,        // centre a, b; radii c, d; angles start..end; outline in colour, fill inside
    Pixels,     // spans of pixels: points hold (x, y) and (width, 0) in pairs
    Image,      // the pixels of a..c, b..d as they were after it was drawn
  };
  Kind kind;
  uint8_t color;      // outline, line, text and pixel colour
  uint8_t fillColor;  // Bar and Pie
  int32_t a, b, c, d;
  int16_t start, end;  // Pie: degrees
  uint32_t first, count;  // points (or Image pixels) in PictureRecord.points / pixels
};

// A pop-up's put-back: primitives from..to-1 were drawn after the rectangle was saved,
// so none of them shows inside it.
struct PictureCut {
  uint32_t from, to;
  int32_t x1, y1, x2, y2;
};

struct PictureRecordData {
  std::vector<PicturePrimitive> items;
  std::vector<PicturePoint> points;
  std::vector<uint8_t> pixels;
  std::vector<PictureCut> cuts;
};

// Whether drawing is being recorded (the window always, the runner when asked).
extern bool PictureRecording;
// Starts recording with an empty picture.
void PictureRecordStart();
// Stops recording and forgets the picture.
void PictureRecordStop();
// What is recorded since the screen was last cleared.
const PictureRecordData& PictureRecord();

// What the graphics services report while PictureRecording.
namespace picture_record {
// The screen was cleared to colour 0.
void Clear();
void Line(int x1, int y1, int x2, int y2, uint8_t color);
// A bar with a solid fill (other fills are recorded as Pixels).
void Bar(int x1, int y1, int x2, int y2, uint8_t fillColor);
void Rectangle(int x1, int y1, int x2, int y2, uint8_t color);
// A whole disc or a wedge with a solid fill (other fills are recorded as Pixels).
void Pie(int x, int y, int start, int end, long rx, long ry, uint8_t color, uint8_t fillColor);
// A stroke text begins; its strokes follow as TextStroke calls.
void TextBegin(uint8_t color);
void TextStroke(int x1, int y1, int x2, int y2);
// A run of width pixels from (x, y) in colour, a part of a bitmap text.
void PixelSpan(int x, int y, int width, uint8_t color);
// The screen rectangle, both corners included, now holds pixels that no primitive describes.
void Pixels(int x1, int y1, int x2, int y2);
// GetImage copied the rectangle into block.
void Saved(const void* block, int x1, int y1, int x2, int y2);
// PutImage put block back at (x, y) with operation; the screen holds the result.
void Put(const void* block, int x, int y, unsigned operation);
}  // namespace picture_record
