// SPDX-License-Identifier: MIT
// The strip below the picture and the help page over it, drawn by a backend
// outside the 640 x 350 screen in the 8 x 14 console font: the teacher's file
// controls, the language, help and hiding, the hint line and the readout line.
// Nothing here touches the screen or the draw log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/texts_table.h"

// Three rows of 16 pixels, as wide as the screen: the controls, the hint, the readout.
constexpr int StripWidth = 640;
constexpr int StripHeight = 48;

enum class StripAction : uint8_t { None, Open, Save, Picture, Language, Help, Hide };

// What the strip shows; the texts in UTF-8.
struct StripContent {
  Language language = Language::Russian;
  std::string hint;
  std::string readout;
  bool helpOpen = false;  // the help control shown pressed
};

// The strip's pixels, colour indices of the standard palette, row by row.
std::vector<uint8_t> DrawStrip(const StripContent& content);
// The control under a strip pixel (x 0..639, y 0..47), in the language's layout.
StripAction StripActionAt(Language language, int x, int y);
// The help page in the language over a copy of the screen (colour indices), which
// it darkens around the text.
void DrawHelpPage(Language language, std::vector<uint8_t>& screen);
