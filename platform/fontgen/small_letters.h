// SPDX-License-Identifier: MIT
// The letters of the small stroke font, drawn by hand as single strokes whose
// counters stay open and whose neighbours stay apart when a text is drawn twice,
// one pixel apart, at size 6 (3/7 of a pixel per font unit).
#pragma once

#include <cstddef>
#include <cstdint>

// One letter: its code page 866 byte and its strokes, in a small notation that
// fontgen reads (the letter keeps the left and right bounds of the glyph it replaces):
//   strokes separated by '|', points by spaces, a point "X,Y";
//   X: l (left of the ink, three units inside the left bound), r (right of the ink,
//      four units inside the right bound), c (half way), pN (N tenths from l to r),
//      followed by +K / -K in font units;
//   Y: T (cap line, -12), B (baseline, 9), M (middle of the capitals, -2), X (x-height
//      line, -5), m (middle of the small letters, 2), D (descender, 15) or a number,
//      followed by +K / -K. y grows downwards.
struct LetterDrawing {
  uint8_t byte;
  const char* strokes;
};

extern const LetterDrawing SmallLetters[];
extern const size_t SmallLetterCount;
