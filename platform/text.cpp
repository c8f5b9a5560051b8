// SPDX-License-Identifier: MIT
// Text: SetTextStyle, SetTextJustify and OutTextXY in the 8 x 8 default font and
// the two stroke fonts, and the console's 8 x 14 character cells.
#include "platform/text.h"

#include <algorithm>
#include <cstdint>

#include "platform/call_log.h"
#include "platform/cp866.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/picture_record.h"
#include "platform/screen.h"

using namespace graphics_internal;

namespace {

constexpr uint16_t VertDir = 1;

const StrokeFontData* StrokeFont(uint16_t font) {
  if (font == TriplexFont) return &TriplexData;
  if (font == SmallFont) return &SmallData;
  return nullptr;
}

// a / b rounded half up (b > 0).
int64_t RoundDiv(int64_t a, int64_t b) {
  int64_t n = 2 * a + b, d = 2 * b;
  int64_t q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}

// Where the text's box starts on the screen for the current justification, given
// the box's size on the screen.
void BoxOrigin(int x, int y, int64_t boxWidth, int64_t boxHeight, int64_t& left, int64_t& top) {
  switch (State.horizontal) {
    case CenterText: left = x - boxWidth / 2; break;
    case RightText: left = x - boxWidth + 1; break;
    default: left = x; break;
  }
  switch (State.vertical) {
    case 1: top = y - boxHeight / 2; break;            // CenterText
    case BottomText: top = y - boxHeight + 1; break;
    default: top = y; break;                           // TopText
  }
}

// A point of the text (u along it, v down from its top line) on the screen.
struct Placement {
  int64_t left, top, alongLength;
  bool vertical;
  void Map(int64_t u, int64_t v, int64_t& px, int64_t& py) const {
    if (vertical) {
      px = left + v;
      py = top + alongLength - 1 - u;
    } else {
      px = left + u;
      py = top + v;
    }
  }
};

Placement Place(int x, int y, int64_t along, int64_t across) {
  Placement p;
  p.vertical = State.direction == VertDir;
  p.alongLength = along;
  if (p.vertical) BoxOrigin(x, y, across, along, p.left, p.top);
  else BoxOrigin(x, y, along, across, p.left, p.top);
  return p;
}

void DrawBitmapText(int x, int y, const std::string& text) {
  const int64_t size = State.charSize;
  const Placement place = Place(x, y, 8 * size * static_cast<int64_t>(text.size()), 8 * size);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = Font8x8[static_cast<uint8_t>(text[i])];
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (!(glyph[row] & (0x80 >> column))) continue;
        for (int64_t dy = 0; dy < size; ++dy) {
          for (int64_t dx = 0; dx < size; ++dx) {
            int64_t px, py;
            place.Map(static_cast<int64_t>(i) * 8 * size + column * size + dx, row * size + dy, px, py);
            if (px >= 0 && px < ScreenWidth && py >= 0 && py < ScreenHeight) {
              Screen[py][px] = State.color;
              if (PictureRecording) picture_record::PixelSpan(static_cast<int>(px), static_cast<int>(py), 1, State.color);
            }
          }
        }
      }
    }
  }
}

int64_t StrokeAdvance(const StrokeFontData& font, const std::string& text) {
  int64_t units = 0;
  for (char c : text) {
    const StrokeGlyph& g = font.glyphs[static_cast<uint8_t>(c)];
    units += g.right - g.left;
  }
  return units;
}

// The rows from the top line down to the lowest descender, both included.
int64_t StrokeHeight(const StrokeFontData& font, StrokeScale scale) {
  return RoundDiv(static_cast<int64_t>(font.bottom - font.top) * scale.numerator, scale.denominator) + 1;
}

void DrawStrokeText(int x, int y, const std::string& text) {
  const StrokeFontData& font = *StrokeFont(State.font);
  const StrokeScale scale = StrokeFontScale(State.font, State.charSize);
  const int64_t width = RoundDiv(StrokeAdvance(font, text) * scale.numerator, scale.denominator);
  const int64_t height = StrokeHeight(font, scale);
  Placement place = Place(x, y, width, height);
  if (State.vertical == BottomText && State.direction != VertDir) {
    // At the bottom the baseline stands on y.
    place.top = y - RoundDiv(static_cast<int64_t>(font.baseline - font.top) * scale.numerator, scale.denominator);
  }
  if (PictureRecording) picture_record::TextBegin(State.color);
  int64_t pen = 0;
  for (char c : text) {
    const StrokeGlyph& g = font.glyphs[static_cast<uint8_t>(c)];
    bool penDown = false;
    int64_t lastX = 0, lastY = 0;
    for (uint32_t k = 0; k < g.count; ++k) {
      const int8_t* point = font.points[g.first + k];
      if (point[0] == -128 && point[1] == -128) {
        penDown = false;
        continue;
      }
      const int64_t u = RoundDiv((pen + point[0] - g.left) * scale.numerator, scale.denominator);
      const int64_t v = RoundDiv(static_cast<int64_t>(point[1] - font.top) * scale.numerator, scale.denominator);
      int64_t px, py;
      place.Map(u, v, px, py);
      const bool single = !penDown && (k + 1 == g.count || font.points[g.first + k + 1][0] == -128);
      if (penDown || single) {
        const int x1 = static_cast<int>(penDown ? lastX : px), y1 = static_cast<int>(penDown ? lastY : py);
        DrawLine(x1, y1, static_cast<int>(px), static_cast<int>(py), State.color);
        if (PictureRecording) picture_record::TextStroke(x1, y1, static_cast<int>(px), static_cast<int>(py));
      }
      lastX = px;
      lastY = py;
      penDown = true;
    }
    pen += g.right - g.left;
  }
}

}  // namespace

// TriplexFont at size 4 draws one pixel per font unit: its capitals stand 21 pixels
// high and a line (accents to descenders) takes 33 rows. SmallFont at size 6 draws
// 3/7 of a pixel per unit: capitals 9 pixels, a line 15 rows, so lines 15 pixels
// apart do not touch. Both grow linearly with the size.
StrokeScale StrokeFontScale(uint16_t font, uint16_t size) {
  if (font == TriplexFont) return {size, 4};
  return {size, 14};
}

void SetStrokeFontAvailable(uint16_t font, bool available) {
  if (font == TriplexFont) FontFiles.triplex = available;
  if (font == SmallFont) FontFiles.small = available;
}

bool StrokeFontAvailable(uint16_t font) {
  if (font == TriplexFont) return FontFiles.triplex;
  if (font == SmallFont) return FontFiles.small;
  return false;
}

void SetTextStyle(uint16_t font, uint16_t direction, uint16_t size) {
  LogCall("SetTextStyle %d %d %d", font, direction, size);
  RequireGraphics();
  State.direction = direction == VertDir ? VertDir : HorizDir;
  if (font == DefaultFont) {
    State.font = DefaultFont;
    State.charSize = std::clamp<uint16_t>(size, 1, 10);
  } else if (StrokeFontAvailable(font)) {
    State.font = font;
    // Size 0 asks for the font's own scale, which is that of size 4.
    State.charSize = size == 0 ? 4 : std::min<uint16_t>(size, 10);
  } else {
    // A font that cannot be loaded: the default font at size 1 until the next try.
    State.font = DefaultFont;
    State.charSize = 1;
  }
}

void SetTextJustify(uint16_t horizontal, uint16_t vertical) {
  LogCall("SetTextJustify %d %d", horizontal, vertical);
  RequireGraphics();
  if (horizontal > 2 || vertical > 2) return;  // not a justification: nothing changes
  State.horizontal = horizontal;
  State.vertical = vertical;
}

void OutTextXY(int x, int y, const std::string& text) {
  LogCall("OutTextXY %d %d \"%s\"", x, y, Cp866ToUtf8(text).c_str());
  RequireGraphics();
  if (State.font == DefaultFont) DrawBitmapText(x, y, text);
  else DrawStrokeText(x, y, text);
  ScreenChanged();
}

int TextWidth(const std::string& text) {
  if (State.font == DefaultFont) return 8 * State.charSize * static_cast<int>(text.size());
  const StrokeScale scale = StrokeFontScale(State.font, State.charSize);
  return static_cast<int>(RoundDiv(StrokeAdvance(*StrokeFont(State.font), text) * scale.numerator, scale.denominator));
}

int TextHeight(const std::string& text) {
  (void)text;
  if (State.font == DefaultFont) return 8 * State.charSize;
  const StrokeFontData& font = *StrokeFont(State.font);
  const StrokeScale scale = StrokeFontScale(State.font, State.charSize);
  return static_cast<int>(StrokeHeight(font, scale));
}
