// SPDX-License-Identifier: MIT
// Text on the screen: placement for each justification, the sizes at which the
// program's texts fit their bars and boxes, every Cyrillic letter in every font,
// the fallback when a stroke font cannot be loaded, the console's character cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/call_log.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "tests/platform_fixture.h"

namespace {

struct Box {
  int left = 100000, top = 100000, right = -100000, bottom = -100000;
  bool Empty() const { return left > right; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

std::string Cp(const std::string& utf8) {
  const auto bytes = Utf8ToCp866(utf8);
  EXPECT_TRUE(bytes.has_value()) << utf8;
  return bytes.value_or("");
}

class TextTest : public GraphicsPlatformTest {
 protected:
  static void Clear() { std::fill(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight, uint8_t(0)); }
  // The box around every pixel that is not black.
  static Box Ink() {
    Box b;
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x)
        if (Screen[y][x] != 0) {
          b.left = std::min(b.left, x), b.right = std::max(b.right, x);
          b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        }
    return b;
  }
  static std::vector<uint8_t> Copy() { return std::vector<uint8_t>(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight); }
  // The ink of text drawn alone at (x, y) in the current style.
  static Box InkOf(int x, int y, const std::string& text) {
    Clear();
    OutTextXY(x, y, text);
    return Ink();
  }
};

const char* const ModeNames[] = {"Редактор", "Силовые линии", "Эквипотенциальные линии", "Выход"};

TEST_F(TextTest, DefaultFontIsEightByEightAtItsPoint) {
  SetColor(14);
  const Box left = InkOf(100, 50, "HH");
  EXPECT_GE(left.left, 100);
  EXPECT_LE(left.right, 115);
  EXPECT_GE(left.top, 50);
  EXPECT_LE(left.bottom, 57);
  EXPECT_GE(left.Height(), 6);
  EXPECT_GE(left.Width(), 12);
  // Size 2 doubles every pixel.
  SetTextStyle(DefaultFont, HorizDir, 2);
  const Box twice = InkOf(100, 50, "HH");
  EXPECT_EQ(twice.Width(), 2 * left.Width());
  EXPECT_EQ(twice.Height(), 2 * left.Height());
  EXPECT_EQ(Screen[twice.top][twice.left], 14);
}

// For each font: drawn centred at x, text lies where it lies drawn from its left
// edge at x - width / 2, and right-justified it ends at x.
TEST_F(TextTest, CentredTextIsLeftTextMovedByHalfItsWidth) {
  struct Style {
    uint16_t font, size;
  };
  const Style styles[] = {{DefaultFont, 1}, {DefaultFont, 3}, {SmallFont, 6}, {TriplexFont, 4}, {SmallFont, 3}};
  const std::string text = Cp("Силовые линии");
  for (const Style& style : styles) {
    SetTextStyle(style.font, HorizDir, style.size);
    const int width = TextWidth(text);
    SetTextJustify(CenterText, TopText);
    Clear();
    OutTextXY(320, 40, text);
    const std::vector<uint8_t> centred = Copy();
    SetTextJustify(LeftText, TopText);
    Clear();
    OutTextXY(320 - width / 2, 40, text);
    EXPECT_EQ(Copy(), centred) << "font " << style.font << " size " << style.size;
    const Box ink = Ink();
    EXPECT_GE(ink.left, 320 - width / 2);
    EXPECT_LE(ink.right, 320 - width / 2 + width);  // a stroke may end on the last glyph's right bound
    EXPECT_GE(ink.top, 40);
    EXPECT_LE(ink.bottom, 40 + TextHeight(text) - 1);
    SetTextJustify(RightText, TopText);
    Clear();
    OutTextXY(320 + width - 1, 40, text);
    SetTextJustify(LeftText, TopText);
    const std::vector<uint8_t> right = Copy();
    Clear();
    OutTextXY(320, 40, text);
    EXPECT_EQ(Copy(), right) << "font " << style.font << " size " << style.size;
  }
}

TEST_F(TextTest, VerticalJustificationsPutTheTextAboveOrAroundItsPoint) {
  SetTextStyle(SmallFont, HorizDir, 6);
  const std::string text = Cp("МЕНЮ");
  const Box top = InkOf(300, 100, text);
  SetTextJustify(LeftText, 1);
  const Box centre = InkOf(300, 100, text);
  SetTextJustify(LeftText, BottomText);
  const Box bottom = InkOf(300, 100, text);
  EXPECT_GE(top.top, 100);
  EXPECT_LT(centre.top, 100);
  EXPECT_GT(centre.bottom, 100);
  EXPECT_LE(bottom.bottom, 100);  // capitals stand on the baseline at y
  EXPECT_EQ(top.Height(), bottom.Height());
}

TEST_F(TextTest, TheModeTitleFitsTheTitleBar) {
  SetTextStyle(SmallFont, HorizDir, 6);
  SetTextJustify(CenterText, TopText);
  for (const char* name : ModeNames) {
    Clear();
    OutTextXY(320, 0, Cp(name));
    OutTextXY(321, 1, Cp(name));
    const Box ink = Ink();
    EXPECT_GE(ink.left, 202) << name;
    EXPECT_LE(ink.right, 436) << name;
    EXPECT_LE(ink.bottom, 20) << name;
    EXPECT_GE(ink.Height(), 9) << name << ": readable";
    // Centred: as much room on the left as on the right, give or take a pixel.
    EXPECT_LE(std::abs((ink.left - 202) - (436 - ink.right)), 3) << name;
  }
}

TEST_F(TextTest, MenuItemsFitTheBoxAndTheirFifteenPixelRows) {
  SetTextStyle(SmallFont, HorizDir, 6);
  for (int i = 0; i < 4; ++i) {
    const int y = 137 + 15 * i;
    Clear();
    OutTextXY(206, y, Cp(ModeNames[i]));
    OutTextXY(207, y, Cp(ModeNames[i]));
    const Box ink = Ink();
    EXPECT_GE(ink.left, 206);
    EXPECT_LE(ink.right, 439) << ModeNames[i];
    EXPECT_GE(ink.top, y);
    EXPECT_LE(ink.bottom, y + 14) << ModeNames[i];
  }
  // Whatever the letters, a line takes at most 15 pixels: accents, capitals, descenders.
  EXPECT_LE(TextHeight("A"), 15);
  EXPECT_GE(TextHeight("A"), 12);
  const Box all = InkOf(10, 100, Cp("ЁЙЩДЦрусф|gjpqy"));
  EXPECT_GE(all.top, 100);
  EXPECT_LE(all.bottom, 114);
}

TEST_F(TextTest, TheMenuLabelFitsItsButton) {
  SetTextStyle(SmallFont, HorizDir, 6);
  Clear();
  OutTextXY(575, 325, Cp("МЕНЮ"));
  OutTextXY(576, 325, Cp("МЕНЮ"));
  const Box ink = Ink();
  EXPECT_GT(ink.left, 570);
  EXPECT_LT(ink.right, 620);
  EXPECT_GT(ink.top, 322);
  EXPECT_LT(ink.bottom, 342);
}

TEST_F(TextTest, TheCreditLinesStandFifteenPixelsApart) {
  SetTextStyle(SmallFont, HorizDir, 6);
  const Box ink = InkOf(440, 280, Cp("Йод, щука, ёж: 1993"));
  EXPECT_LE(ink.bottom, 294);
}

TEST_F(TextTest, TriplexAtSizeFourMakesATitleAboutThirtyPixelsHigh) {
  SetTextStyle(TriplexFont, HorizDir, 4);
  const int line = TextHeight("A");
  EXPECT_GE(line, 28);
  EXPECT_LE(line, 35);  // the title's two lines stand 35 pixels apart
  const Box ink = InkOf(64, 100, Cp("Поле Дуги"));  // capitals to descenders
  EXPECT_GE(ink.Height(), 25);
  EXPECT_LE(ink.Height(), 32);
  EXPECT_GE(ink.top, 100);
  EXPECT_LE(ink.bottom, 134);
}

// Every Cyrillic letter of code page 866 draws in every font, and no two letters
// look the same.
TEST_F(TextTest, EveryCyrillicLetterHasItsOwnGlyphInEveryFont) {
  std::vector<int> letters;
  for (int b = 0x80; b <= 0xAF; ++b) letters.push_back(b);
  for (int b = 0xE0; b <= 0xF1; ++b) letters.push_back(b);
  struct Style {
    uint16_t font, size;
  };
  for (const Style style : {Style{DefaultFont, 1}, Style{SmallFont, 6}, Style{TriplexFont, 4}}) {
    SetTextStyle(style.font, HorizDir, style.size);
    std::map<std::vector<uint8_t>, int> seen;
    for (int b : letters) {
      const std::string letter(1, static_cast<char>(b));
      const Box ink = InkOf(100, 100, letter);
      ASSERT_FALSE(ink.Empty()) << "font " << style.font << " byte " << b;
      EXPECT_GT(TextWidth(letter), 0);
      std::vector<uint8_t> image;
      for (int y = 90; y < 150; ++y)
        for (int x = 90; x < 150; ++x) image.push_back(Screen[y][x]);
      const auto [it, fresh] = seen.emplace(image, b);
      EXPECT_TRUE(fresh) << "font " << style.font << ": byte " << b << " looks like byte " << it->second;
    }
  }
}

// No glyph of any font reaches out of the box that TextWidth and TextHeight give.
TEST_F(TextTest, EveryGlyphStaysInsideItsTextBox) {
  struct Style {
    uint16_t font, size;
  };
  for (const Style style : {Style{DefaultFont, 1}, Style{SmallFont, 6}, Style{SmallFont, 1}, Style{TriplexFont, 4},
                            Style{TriplexFont, 10}}) {
    SetTextStyle(style.font, HorizDir, style.size);
    for (int b = 1; b < 256; ++b) {
      const std::string glyph(1, static_cast<char>(b));
      const Box ink = InkOf(20, 20, glyph);
      if (ink.Empty()) continue;
      EXPECT_GE(ink.left, 20) << "font " << style.font << " size " << style.size << " byte " << b;
      EXPECT_LE(ink.right, 20 + TextWidth(glyph)) << "font " << style.font << " size " << style.size << " byte " << b;
      EXPECT_GE(ink.top, 20) << "font " << style.font << " size " << style.size << " byte " << b;
      EXPECT_LE(ink.bottom, 20 + TextHeight(glyph) - 1) << "font " << style.font << " size " << style.size << " byte " << b;
    }
  }
}

TEST_F(TextTest, TextIsDrawnInTheCurrentColourAndClippedAtTheEdges) {
  SetColor(11);
  SetTextStyle(TriplexFont, HorizDir, 4);
  OutTextXY(600, 330, Cp("ЖЖЖЖ"));
  OutTextXY(-30, -20, Cp("ЖЖЖЖ"));
  SetTextStyle(DefaultFont, HorizDir, 4);
  OutTextXY(630, 345, "WWW");
  std::set<int> colours;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) colours.insert(Screen[y][x]);
  EXPECT_EQ(colours, (std::set<int>{0, 11}));
  EXPECT_GT(Ink().right, 630);
}

TEST_F(TextTest, AStrokeFontThatCannotLoadFallsBackToTheDefaultFontAtSizeOne) {
  const std::string text = Cp("МЕНЮ");
  SetTextStyle(DefaultFont, HorizDir, 1);
  InkOf(575, 325, text);
  const std::vector<uint8_t> bitmap = Copy();
  SetTextStyle(SmallFont, HorizDir, 6);
  InkOf(575, 325, text);
  const std::vector<uint8_t> stroke = Copy();
  ASSERT_NE(stroke, bitmap);

  SetStrokeFontAvailable(SmallFont, false);
  SetTextStyle(SmallFont, HorizDir, 6);
  InkOf(575, 325, text);
  EXPECT_EQ(Copy(), bitmap);
  // Still missing at the next try, still the default font; back again, the stroke font.
  SetTextStyle(SmallFont, HorizDir, 6);
  InkOf(575, 325, text);
  EXPECT_EQ(Copy(), bitmap);
  SetStrokeFontAvailable(SmallFont, true);
  InkOf(575, 325, text);
  EXPECT_EQ(Copy(), bitmap) << "the font is tried again only at SetTextStyle";
  SetTextStyle(SmallFont, HorizDir, 6);
  InkOf(575, 325, text);
  EXPECT_EQ(Copy(), stroke);
  // The other stroke font is not affected.
  SetStrokeFontAvailable(TriplexFont, false);
  SetTextStyle(SmallFont, HorizDir, 6);
  InkOf(575, 325, text);
  EXPECT_EQ(Copy(), stroke);
}

TEST_F(TextTest, TextCallsAreLoggedWithTheTextInUtf8) {
  SetTextStyle(SmallFont, HorizDir, 6);
  SetTextJustify(CenterText, TopText);
  OutTextXY(320, 0, Cp("Редактор"));
  SetTextJustify(LeftText, TopText);
  OutTextXY(575, 325, Cp("МЕНЮ"));
  const std::vector<std::string> expected = {"SetTextStyle 2 0 6", "SetTextJustify 1 2", "OutTextXY 320 0 \"Редактор\"",
                                             "SetTextJustify 0 2", "OutTextXY 575 325 \"МЕНЮ\""};
  EXPECT_EQ(CallLogLines(), expected);
}

TEST_F(TextTest, ConsoleCellsAreEightByFourteenAndNotLogged) {
  std::fill(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight, uint8_t(5));
  DrawConsoleChar(2, 1, 0x8F, 7);  // П
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inCell = x >= 16 && x < 24 && y >= 14 && y < 28;
      if (inCell) EXPECT_TRUE(Screen[y][x] == 7 || Screen[y][x] == 0) << x << "," << y;
      else EXPECT_EQ(Screen[y][x], 5) << x << "," << y;
    }
  int lit = 0;
  for (int y = 14; y < 28; ++y)
    for (int x = 16; x < 24; ++x) lit += Screen[y][x] == 7;
  EXPECT_GT(lit, 15);
  DrawConsoleChar(79, 24, 'A', 7);  // the last cell, cut by the bottom edge
  DrawConsoleChar(80, 25, 'A', 7);  // off the screen
  EXPECT_TRUE(CallLogLines().empty());
}

TEST_F(TextTest, VerticalTextRunsUpwards) {
  SetTextStyle(DefaultFont, 1, 1);
  const Box up = InkOf(100, 100, "HI");
  EXPECT_LE(up.Width(), 8);
  EXPECT_GT(up.Height(), 8);
  EXPECT_LE(up.Height(), 16);
  EXPECT_GE(up.left, 100);
  EXPECT_GE(up.top, 100);
  // The first letter is the lower one: H alone lies in the lower cell.
  const Box first = InkOf(100, 100, "H ");
  EXPECT_GE(first.top, 108);
  SetTextStyle(SmallFont, 1, 6);
  const Box stroke = InkOf(100, 100, Cp("МЕНЮ"));
  EXPECT_GT(stroke.Height(), stroke.Width());
  EXPECT_EQ(CallLogLines().front(), "SetTextStyle 0 1 1");
}

TEST_F(TextTest, StyleAndJustificationOutsideTheirRangesAreHandledSafely) {
  SetTextStyle(4, HorizDir, 3);  // a font this program does not have: the default
  const Box unknown = InkOf(10, 10, "A");
  SetTextStyle(DefaultFont, HorizDir, 1);
  const Box fallback = InkOf(10, 10, "A");
  EXPECT_EQ(unknown.Width(), fallback.Width());
  SetTextJustify(7, 9);  // not a justification: nothing changes
  const Box same = InkOf(10, 10, "A");
  EXPECT_EQ(same.left, fallback.left);
  SetTextStyle(SmallFont, HorizDir, 60);  // sizes stop at 10
  const int ten = TextWidth("A");
  SetTextStyle(SmallFont, HorizDir, 10);
  EXPECT_EQ(TextWidth("A"), ten);
}

}  // namespace
