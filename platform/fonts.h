// SPDX-License-Identifier: MIT
// The program's fonts, converted at build time from packaged font data: the 8 x 8
// default font and the 8 x 14 console font (bitmaps, bit 7 the leftmost pixel) and
// the stroke fonts, all covering every byte of code page 866.
#pragma once

#include <cstdint>

extern const uint8_t Font8x8[256][8];
extern const uint8_t Font8x14[256][14];

// One stroke glyph: its left and right bounds (the advance is right - left) and its
// points, first..first + count - 1 in the font's point table; a point (-128, -128)
// lifts the pen. Font units: y downwards, the capitals from -12 to the baseline.
struct StrokeGlyph {
  int8_t left, right;
  uint32_t first, count;
};

struct StrokeFontData {
  const StrokeGlyph* glyphs;  // 256, by code page 866 byte
  const int8_t (*points)[2];
  int top, baseline, bottom;  // the text's top line, baseline and lowest descender
};

extern const StrokeFontData TriplexData;
extern const StrokeFontData SmallData;
