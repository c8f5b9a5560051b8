// SPDX-License-Identifier: MIT
// The small font's letters at size 6 drawn bold (twice, the second copy one pixel to
// the right, or right and down as the header's title): every letter with a counter
// keeps it open, letters with stems keep them apart, and neighbouring letters of the
// program's texts, in both languages, do not touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp866.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/texts_table.h"
#include "tests/platform_fixture.h"

namespace {

// The two ways the program draws a bold text: the menu, the button and the prompt
// one pixel to the right, the header's title one pixel right and one down.
struct Bold {
  int dx, dy;
};
const Bold Bolds[] = {{1, 0}, {1, 1}};

constexpr int X0 = 40, Y0 = 40;

std::string Cp(const std::string& utf8) { return Utf8ToCp866(utf8).value(); }

class SmallFontTest : public GraphicsPlatformTest {
 protected:
  void SetUp() override {
    GraphicsPlatformTest::SetUp();
    SetTextStyle(SmallFont, HorizDir, 6);
    SetColor(15);
  }
  static void Clear() { std::fill(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight, uint8_t(0)); }
  static void DrawBold(const std::string& text, Bold bold) {
    OutTextXY(X0, Y0, text);
    OutTextXY(X0 + bold.dx, Y0 + bold.dy, text);
  }
  // The regions of background that no 4-connected path joins to the edge of a
  // box around the ink, of at least minimum pixels: the letter's counters.
  static int Counters(int minimum) {
    int left = ScreenWidth, right = -1, top = ScreenHeight, bottom = -1;
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x)
        if (Screen[y][x] != 0) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                               bottom = std::max(bottom, y);
    if (right < 0) return 0;
    --left, --top, ++right, ++bottom;
    std::vector<int> mark(ScreenWidth * ScreenHeight, 0);
    auto fill = [&](int sx, int sy, int label) {
      std::vector<std::pair<int, int>> stack{{sx, sy}};
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (x < left || x > right || y < top || y > bottom) continue;
        if (Screen[y][x] != 0 || mark[y * ScreenWidth + x] != 0) continue;
        mark[y * ScreenWidth + x] = label;
        stack.insert(stack.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
      }
    };
    fill(left, top, 1);
    int regions = 0, counters = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        if (Screen[y][x] == 0 && mark[y * ScreenWidth + x] == 0) {
          const int label = 2 + regions++;
          fill(x, y, label);
          counters += std::count(mark.begin(), mark.end(), label) >= minimum;
        }
    return counters;
  }
  // Separate runs of ink along a pixel row.
  static int Runs(int y) {
    int runs = 0;
    for (int x = 1; x < ScreenWidth; ++x) runs += Screen[y][x] != 0 && Screen[y][x - 1] == 0;
    return runs;
  }
};

// Every letter's counters, Russian and Latin. Letters not listed have none, and
// strokes that merge must not make one.
const std::map<std::string, int> CountersOf = {
    {"А", 1}, {"Б", 1}, {"В", 2}, {"Д", 1}, {"О", 1}, {"Р", 1}, {"Ф", 2}, {"Ъ", 1}, {"Ы", 1}, {"Ь", 1},
    {"Ю", 1}, {"Я", 1}, {"а", 1}, {"б", 1}, {"в", 2}, {"д", 1}, {"е", 1}, {"ё", 1}, {"о", 1}, {"р", 1},
    {"ф", 2}, {"ъ", 1}, {"ы", 1}, {"ь", 1}, {"ю", 1}, {"я", 1}, {"A", 1}, {"B", 2}, {"D", 1}, {"O", 1},
    {"P", 1}, {"Q", 1}, {"R", 1}, {"a", 1}, {"b", 1}, {"d", 1}, {"e", 1}, {"g", 1}, {"o", 1}, {"p", 1},
    {"q", 1},
};

std::vector<std::string> Alphabet() {
  std::vector<std::string> letters;
  for (const char* run : {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"}) {
    const std::u32string codePoints = DecodeUtf8(run).value();
    for (char32_t c : codePoints) letters.push_back(EncodeUtf8(c));
  }
  for (char c = 'A'; c <= 'Z'; ++c) letters.emplace_back(1, c);
  for (char c = 'a'; c <= 'z'; ++c) letters.emplace_back(1, c);
  return letters;
}

// A text's pixels depend on where its pen stands in font units (3/7 pixel each):
// leading spaces, 16 units wide, move a letter through all seven phases.
std::string AtPhase(const std::string& letter, int phase) { return std::string(phase, ' ') + Cp(letter); }

// Drawn right and down, a rising stroke leaves single background pixels between its
// two copies; those pinholes are not counters.
TEST_F(SmallFontTest, EveryLetterKeepsItsCountersOpenWhenBold) {
  for (const std::string& letter : Alphabet()) {
    const auto known = CountersOf.find(letter);
    const int expected = known == CountersOf.end() ? 0 : known->second;
    for (const Bold bold : Bolds)
      for (int phase = 0; phase < 7; ++phase) {
        Clear();
        DrawBold(AtPhase(letter, phase), bold);
        EXPECT_EQ(Counters(bold.dy == 0 ? 1 : 2), expected) << letter << " bold " << bold.dx << "," << bold.dy << " phase " << phase;
      }
  }
}

// Rows (from the text's top) through the upper half of the capitals and of the small
// letters, between the top and the middle strokes in both bold forms: there the
// stems of these letters stand apart.
TEST_F(SmallFontTest, StemsStayApartWhenBold) {
  constexpr int CapitalRow = 4, SmallRow = 7;
  const std::pair<const char*, int> capitals[] = {
      {"Н", 2}, {"И", 2}, {"Й", 2}, {"П", 2}, {"Ц", 2}, {"Ш", 3}, {"Щ", 3}, {"Л", 2}, {"М", 2}, {"Ч", 2},
      {"Ю", 3}, {"Ы", 2}, {"О", 2}, {"H", 2}, {"N", 2}, {"M", 2}, {"U", 2},
  };
  const std::pair<const char*, int> small[] = {
      {"н", 2}, {"и", 2}, {"й", 2}, {"п", 2}, {"ц", 2}, {"ш", 3}, {"щ", 3}, {"л", 2}, {"м", 2},
      {"ч", 2}, {"ю", 3}, {"ы", 2}, {"о", 2}, {"е", 2}, {"а", 2}, {"n", 2},
      {"h", 2}, {"m", 3}, {"u", 2}, {"o", 2},
  };
  for (const Bold bold : Bolds)
    for (int phase = 0; phase < 7; ++phase) {
      for (const auto& [letter, runs] : capitals) {
        Clear();
        DrawBold(AtPhase(letter, phase), bold);
        EXPECT_GE(Runs(Y0 + CapitalRow), runs) << letter << " phase " << phase;
      }
      for (const auto& [letter, runs] : small) {
        Clear();
        DrawBold(AtPhase(letter, phase), bold);
        EXPECT_GE(Runs(Y0 + SmallRow), runs) << letter << " phase " << phase;
      }
    }
}

// The pixels each letter of a bold text adds, letter by letter.
std::vector<std::vector<bool>> LetterMasks(const std::string& text, Bold bold) {
  std::vector<std::vector<bool>> masks;
  std::vector<bool> before(ScreenWidth * ScreenHeight, false);
  for (size_t n = 1; n <= text.size(); ++n) {
    std::fill(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight, uint8_t(0));
    OutTextXY(X0, Y0, text.substr(0, n));
    OutTextXY(X0 + bold.dx, Y0 + bold.dy, text.substr(0, n));
    std::vector<bool> now(ScreenWidth * ScreenHeight), added(ScreenWidth * ScreenHeight);
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
      now[i] = (&Screen[0][0])[i] != 0;
      added[i] = now[i] && !before[i];
    }
    masks.push_back(added);
    before = now;
  }
  return masks;
}

bool Touch(const std::vector<bool>& a, const std::vector<bool>& b) {
  for (int y = 1; y < ScreenHeight - 1; ++y)
    for (int x = 1; x < ScreenWidth - 1; ++x) {
      if (!a[y * ScreenWidth + x]) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (b[(y + dy) * ScreenWidth + x + dx]) return true;
    }
  return false;
}

TEST_F(SmallFontTest, NeighbouringLettersOfTheProgramsTextsDoNotTouch) {
  const TextId bold[] = {TextId::EditorName, TextId::FieldLinesName, TextId::EquipotentialsName,
                         TextId::LeaveName,  TextId::MenuLabel,      TextId::PasswordLabel};
  for (const Language language : {Language::Russian, Language::English}) {
    for (const TextId id : bold) {
      const std::string text = Cp(Text(id, language));
      for (const Bold b : Bolds) {
        const auto masks = LetterMasks(text, b);
        for (size_t i = 1; i < text.size(); ++i) {
          if (text[i] == ' ' || text[i - 1] == ' ') continue;
          EXPECT_FALSE(Touch(masks[i - 1], masks[i]))
              << Text(id, language) << ": letters " << i << " and " << i + 1 << " bold " << b.dx << "," << b.dy;
        }
      }
    }
  }
}

// The letters were redrawn inside the bounds of the glyphs they replace: every text
// keeps its width, and the font its height.
TEST_F(SmallFontTest, TextsKeepTheirWidthAndHeight) {
  EXPECT_EQ(TextWidth(Cp("Эквипотенциальные линии")), 206);
  EXPECT_EQ(TextWidth(Cp("Силовые линии")), 118);
  EXPECT_EQ(TextWidth(Cp("Редактор")), 70);
  EXPECT_EQ(TextWidth(Cp("Выход")), 48);
  EXPECT_EQ(TextWidth(Cp("МЕНЮ")), 43);
  EXPECT_EQ(TextWidth(Cp("Пароль: ")), 64);
  EXPECT_EQ(TextHeight("A"), 15);
}

}  // namespace
