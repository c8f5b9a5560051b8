// SPDX-License-Identifier: MIT
// The strip's and the help page's pixels, in the console font.
#include "platform/strip.h"

#include <algorithm>
#include <sstream>

#include "platform/cp866.h"
#include "platform/fonts.h"
#include "platform/screen.h"

namespace {

constexpr uint8_t Background = 1;  // blue, like the title screen's inner frame
constexpr uint8_t Ink = 15;
constexpr uint8_t Button = 7;
constexpr uint8_t ButtonInk = 0;
constexpr uint8_t Pressed = 14;

// The console font's byte for a character: code page 866, and the four arrows of
// the PC's control range, which the readout uses.
uint8_t GlyphByte(char32_t c) {
  switch (c) {
    case U'↑': return 0x18;
    case U'↓': return 0x19;
    case U'→': return 0x1A;
    case U'←': return 0x1B;
    default: break;
  }
  const int byte = Cp866ByteOf(c);
  return byte < 0 ? '?' : static_cast<uint8_t>(byte);
}

// Draws UTF-8 text at (x, y) of a width-wide buffer, one 8 x 14 cell a character,
// clipped to the buffer; gives the x after it.
int DrawText(std::vector<uint8_t>& pixels, int width, int x, int y, const std::string& utf8, uint8_t ink) {
  const int height = static_cast<int>(pixels.size()) / width;
  for (char32_t c : DecodeUtf8(utf8).value_or(U"?")) {
    const uint8_t* glyph = Font8x14[GlyphByte(c)];
    for (int r = 0; r < 14; ++r)
      for (int b = 0; b < 8; ++b)
        if ((glyph[r] & (0x80 >> b)) && x + b >= 0 && x + b < width && y + r >= 0 && y + r < height)
          pixels[static_cast<size_t>((y + r) * width + x + b)] = ink;
    x += 8;
  }
  return x;
}

void Fill(std::vector<uint8_t>& pixels, int width, int x0, int y0, int x1, int y1, uint8_t colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) pixels[static_cast<size_t>(y * width + x)] = colour;
}

struct Control {
  StripAction action;
  TextId label;
  int left, right;  // pixels, both included
};

// The controls of the first row: the teacher's files on the left, the language,
// help and hiding on the right; each label in a box a character wider on each side.
std::vector<Control> Controls(Language language) {
  const auto width = [&](TextId id) { return 8 * (static_cast<int>(DecodeUtf8(Text(id, language))->size()) + 2); };
  std::vector<Control> controls;
  int x = 4;
  for (const auto& [action, label] : {std::pair{StripAction::Open, TextId::ControlOpen},
                                      std::pair{StripAction::Save, TextId::ControlSave},
                                      std::pair{StripAction::Picture, TextId::ControlPicture}}) {
    controls.push_back({action, label, x, x + width(label) - 1});
    x += width(label) + 6;
  }
  x = StripWidth - 4;
  for (const auto& [action, label] : {std::pair{StripAction::Hide, TextId::ControlHide},
                                      std::pair{StripAction::Help, TextId::ControlHelp},
                                      std::pair{StripAction::Language, TextId::ControlLanguage}}) {
    controls.push_back({action, label, x - width(label) + 1, x});
    x -= width(label) + 6;
  }
  return controls;
}

}  // namespace

std::vector<uint8_t> DrawStrip(const StripContent& content) {
  std::vector<uint8_t> pixels(StripWidth * StripHeight, Background);
  for (const Control& c : Controls(content.language)) {
    const bool pressed = c.action == StripAction::Help && content.helpOpen;
    Fill(pixels, StripWidth, c.left, 1, c.right, 15, pressed ? Pressed : Button);
    DrawText(pixels, StripWidth, c.left + 8, 2, Text(c.label, content.language), ButtonInk);
  }
  DrawText(pixels, StripWidth, 4, 17, content.hint, Pressed);
  DrawText(pixels, StripWidth, 4, 33, content.readout, Ink);
  return pixels;
}

StripAction StripActionAt(Language language, int x, int y) {
  if (y < 1 || y > 15) return StripAction::None;
  for (const Control& c : Controls(language))
    if (x >= c.left && x <= c.right) return c.action;
  return StripAction::None;
}

void DrawHelpPage(Language language, std::vector<uint8_t>& screen) {
  // The page's box: 80 columns of 8 pixels less a margin, as many rows as it has.
  std::istringstream lines(Text(TextId::HelpPage, language));
  std::vector<std::string> text;
  for (std::string line; std::getline(lines, line);) text.push_back(line);
  const int top = 4, bottom = std::min(ScreenHeight - 1, top + 14 * static_cast<int>(text.size()) + 7);
  Fill(screen, ScreenWidth, 4, top, ScreenWidth - 5, bottom, 0);
  for (int x = 4; x <= ScreenWidth - 5; ++x) screen[static_cast<size_t>(top * ScreenWidth + x)] = Pressed;
  for (int x = 4; x <= ScreenWidth - 5; ++x) screen[static_cast<size_t>(bottom * ScreenWidth + x)] = Pressed;
  for (size_t i = 0; i < text.size(); ++i)
    DrawText(screen, ScreenWidth, 12, top + 4 + 14 * static_cast<int>(i), text[i], i == 0 ? Pressed : Ink);
}
