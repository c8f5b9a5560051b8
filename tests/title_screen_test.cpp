// SPDX-License-Identifier: MIT
// The title screen with its frame and credits, and the mode header with its menu button.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/app_session.h"

using namespace session;

namespace {

// The program stops on the title screen: no Enter is ever typed.
const Session& TitleScreen() {
  static const Session run = Play("");
  return run;
}

// The editor's first screen: title screen confirmed, nothing pressed yet.
const Session& EditorScreen() {
  static const Session run = Play(Start);
  return run;
}

TEST(TitleScreen, FrameIsSixLightBlueRingsAndFourBlueOnes) {
  const Session& run = TitleScreen();
  ASSERT_EQ(run.status, 3);
  struct Case {
    int x, y, colour;
  } cases[] = {
      {0, 0, 9},     {5, 5, 9},     {6, 6, 1},     {9, 9, 1},     {10, 10, 0},
      {639, 349, 9}, {634, 344, 9}, {633, 343, 1}, {630, 340, 1}, {629, 339, 0},
      {639, 0, 9},   {634, 5, 9},   {633, 6, 1},   {630, 9, 1},   {629, 10, 0},
      {0, 349, 9},   {5, 344, 9},   {6, 343, 1},   {9, 340, 1},   {10, 339, 0},
      {320, 0, 9},   {320, 5, 9},   {320, 6, 1},   {320, 9, 1},   {320, 10, 0},
      {0, 175, 9},   {639, 175, 9}, {9, 175, 1},   {630, 175, 1}, {320, 349, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run.Pixel(c.x, c.y), c.colour) << "at (" << c.x << ", " << c.y << ")";
  }
}

TEST(TitleScreen, DrawsFrameCreditsAndTitleInOrderThenWaitsForALine) {
  const Session& run = TitleScreen();
  std::vector<std::string> expected = {"InitGraph 9 1"};
  for (int i = 0; i <= 9; ++i) {
    expected.push_back("SetColor " + std::to_string(i < 6 ? 9 : 1));
    expected.push_back("Rectangle " + std::to_string(i) + " " + std::to_string(i) + " " +
                       std::to_string(639 - i) + " " + std::to_string(349 - i));
  }
  expected.insert(expected.end(), {"SetColor 15", "SetTextStyle 2 0 6"});
  ASSERT_GE(run.log.size(), expected.size() + 8);
  EXPECT_EQ(Slice(run.log, 0, expected.size()), expected);

  // Three credit lines, then the two title lines in the triplex font.
  const std::size_t k = expected.size();
  EXPECT_TRUE(StartsWith(run.log[k], "OutTextXY 440 280 \"")) << run.log[k];
  EXPECT_TRUE(StartsWith(run.log[k + 1], "OutTextXY 440 295 \"")) << run.log[k + 1];
  EXPECT_TRUE(StartsWith(run.log[k + 2], "OutTextXY 440 310 \"")) << run.log[k + 2];
  EXPECT_EQ(run.log[k + 3], "SetColor 14");
  EXPECT_EQ(run.log[k + 4], "SetTextStyle 1 0 4");
  EXPECT_TRUE(StartsWith(run.log[k + 5], "OutTextXY 64 100 \"")) << run.log[k + 5];
  EXPECT_TRUE(StartsWith(run.log[k + 6], "OutTextXY 266 135 \"")) << run.log[k + 6];
  EXPECT_EQ(run.log[k + 7], "ReadLine");
  // The title screen is shown without the pointer: the mouse starts only after Enter.
  EXPECT_EQ(Find(run.log, "MouseReset"), None);
  EXPECT_EQ(run.log.size(), k + 8);
}

TEST(TitleScreen, CreditsAndTitleFitInsideTheFrame) {
  const Session& run = TitleScreen();
  // White is only the credits, yellow only the title.
  const Box credits = BoundsOf(run, 15);
  ASSERT_FALSE(credits.Empty());
  EXPECT_GE(credits.left, 440);
  EXPECT_LE(credits.right, 629);
  EXPECT_GE(credits.top, 280);
  EXPECT_LE(credits.bottom, 339);

  const Box title = BoundsOf(run, 14);
  ASSERT_FALSE(title.Empty());
  EXPECT_GE(title.left, 64);
  EXPECT_LE(title.right, 629);
  EXPECT_GE(title.top, 100);
  // The title stays clear of the credits.
  EXPECT_LT(title.bottom, 280);
  // And exactly where these glyphs put their ink, so that a wrong letter shows.
  EXPECT_EQ((std::array<int, 5>{credits.left, credits.top, credits.right, credits.bottom, CountColour(run, 15)}),
            (std::array<int, 5>{441, 282, 589, 322, 709}));
  EXPECT_EQ((std::array<int, 5>{title.left, title.top, title.right, title.bottom, CountColour(run, 14)}),
            (std::array<int, 5>{67, 104, 505, 167, 2068}));
}

TEST(TitleScreen, OnlyEnterEndsTheWaitAndTheTypedTextOnlyEchoes) {
  const Session typed = Play("type abc\nkey esc\nkey space\n");
  EXPECT_EQ(typed.status, 3);
  EXPECT_EQ(Find(typed.log, "MouseReset"), None);
  // Whatever changed is the console's echo in the top-left corner.
  const Session& plain = TitleScreen();
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x < 8 * 5 && y < 14) continue;
      ASSERT_EQ(typed.Pixel(x, y), plain.Pixel(x, y)) << "at (" << x << ", " << y << ")";
    }
  }

  const Session confirmed = Play("type abc\nkey enter\n" + Mouse(320, 250, 0));
  const std::size_t line = Find(confirmed.log, "ReadLine");
  ASSERT_NE(line, None);
  EXPECT_EQ(Slice(confirmed.log, line + 1, 2), (std::vector<std::string>{"MouseReset", "MouseShow"}));
}

TEST(TitleScreen, WithoutGraphicsTheFirstColourEndsTheProgramWithOne) {
  ReplayOptions options;
  options.noGraphics = true;
  const ReplayResult result = RunReplay("key enter\n", {}, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
  // The start is not tested; the frame's first call ends the program, and nothing
  // is read.
  EXPECT_EQ(result.log, (std::vector<std::string>{"InitGraph 9 1", "SetColor 9", "Exit 1"}));
}

TEST(ModeHeader, EditorHeaderDrawsBarsThenBoldTitleThenMenuLabel) {
  const Session& run = EditorScreen();
  ASSERT_EQ(run.status, 3);
  const std::vector<std::string> header = {
      "SetFillStyle 1 15",
      "Bar 570 322 620 342",
      "Bar 202 0 436 20",
      "SetTextStyle 2 0 6",
      "SetTextJustify 1 2",
      "SetColor 12",
      "OutTextXY 320 0 \"Редактор\"",
      "OutTextXY 321 1 \"Редактор\"",
      "SetColor 9",
      "SetTextJustify 0 2",
      "OutTextXY 575 325 \"МЕНЮ\"",
      "OutTextXY 576 325 \"МЕНЮ\"",
  };
  EXPECT_NE(FindSequence(run.log, header), None);
}

TEST(ModeHeader, BarsAreWhiteToTheirCornersAndNoFurther) {
  const Session& run = EditorScreen();
  struct Case {
    int x, y, colour;
  } cases[] = {
      // the menu button (570, 322)-(620, 342)
      {570, 322, 15}, {620, 322, 15}, {570, 342, 15}, {620, 342, 15},
      {569, 330, 0}, {621, 330, 0}, {590, 321, 0}, {590, 343, 0},
      // the title bar (202, 0)-(436, 20)
      {202, 0, 15}, {436, 0, 15}, {202, 20, 15}, {436, 20, 15},
      {201, 10, 0}, {437, 10, 0}, {210, 21, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run.Pixel(c.x, c.y), c.colour) << "at (" << c.x << ", " << c.y << ")";
  }
}

TEST(ModeHeader, TitleIsCentredOnTheBarAndLabelSitsInTheButton) {
  const Session& run = EditorScreen();
  const Box title = BoundsOf(run, 12, 202, 0, 436, 20);
  ASSERT_FALSE(title.Empty());
  // The two copies at 320 and 321 centre the bold title on 320.5.
  EXPECT_NEAR((title.left + title.right) / 2.0, 320.5, 1.0);
  EXPECT_GE(title.top, 0);
  EXPECT_EQ(CountColour(run, 12), CountColour(run, 12, 202, 0, 436, 20));

  const Box label = BoundsOf(run, 9, 570, 322, 620, 342);
  ASSERT_FALSE(label.Empty());
  EXPECT_GE(label.left, 575);
  EXPECT_GE(label.top, 325);
  EXPECT_LE(label.right, 620);
  EXPECT_LE(label.bottom, 342);
  EXPECT_EQ(CountColour(run, 9), CountColour(run, 9, 570, 322, 620, 342));
  // Exactly where these glyphs put their ink, so that a wrong letter shows.
  EXPECT_EQ((std::array<int, 5>{title.left, title.top, title.right, title.bottom, CountColour(run, 12)}),
            (std::array<int, 5>{286, 2, 355, 14, 299}));
  EXPECT_EQ((std::array<int, 5>{label.left, label.top, label.right, label.bottom, CountColour(run, 9)}),
            (std::array<int, 5>{576, 327, 618, 336, 210}));
}

}  // namespace
