// SPDX-License-Identifier: MIT
// Text over the screen: SetTextStyle, SetTextJustify and OutTextXY in the 8 x 8
// default font and the two stroke fonts, and the size of a text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

// Selects font, direction and character size for OutTextXY.
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t size);
// Selects how OutTextXY places text around its point.
void SetTextJustify(uint16_t horizontal, uint16_t vertical);
// Draws code page 866 text in the current colour, font, size and justification.
void OutTextXY(int x, int y, const std::string& text);

// Width and height in pixels of text in the current font, size and direction.
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// Pixels per font unit of a stroke font at a character size: numerator / denominator.
struct StrokeScale {
  int numerator, denominator;
};
StrokeScale StrokeFontScale(uint16_t font, uint16_t size);

// Whether a stroke font (TriplexFont, SmallFont) can be loaded; for tests of the
// fallback to DefaultFont. ResetGraphics makes both loadable again.
void SetStrokeFontAvailable(uint16_t font, bool available);
bool StrokeFontAvailable(uint16_t font);
