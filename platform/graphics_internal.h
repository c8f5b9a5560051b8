// SPDX-License-Identifier: MIT
// What the graphics, text and image services share inside the platform layer.
#pragma once

#include <cstdint>

#include "platform/screen.h"

namespace graphics_internal {

struct DrawState {
  uint8_t color;
  uint16_t fillPattern;
  uint8_t fillColor;
  uint16_t font;        // the font in use (DefaultFont after a font failed to load)
  uint16_t direction;
  uint16_t charSize;    // the size in use
  uint16_t horizontal;  // justification
  uint16_t vertical;
};

extern DrawState State;

// Writes the graphics error and ends the program.
[[noreturn]] void GraphicsNotInitialized();
// Ends the program with the graphics error unless graphics are started.
inline void RequireGraphics() {
  if (!GraphicsStarted) GraphicsNotInitialized();
}
// A one-pixel line in colour, both ends included, clipped to the screen; not logged.
void DrawLine(int x1, int y1, int x2, int y2, uint8_t color);
// Puts the drawing state back to what InitGraph sets.
void ResetDrawState();
// Which stroke fonts can be loaded; ResetGraphics makes both loadable again.
struct StrokeFontFiles {
  bool triplex = true;
  bool small = true;
};
extern StrokeFontFiles FontFiles;

}  // namespace graphics_internal
