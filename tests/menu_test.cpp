// SPDX-License-Identifier: MIT
// The main menu: its pop-up, the press box, the release row and what each item runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app_session.h"

using namespace session;

namespace {

// In the editor with an empty table, the menu button pressed and held: the menu is up.
const std::string AtMenu = Start + MenuButton;

const char* const Names[5] = {"", "Редактор", "Силовые линии", "Эквипотенциальные линии", "Выход"};

std::string Item(int x, int i) {
  return "OutTextXY " + std::to_string(x) + " " + std::to_string(137 + 15 * (i - 1)) + " \"" +
         Names[i] + "\"";
}

TEST(MenuPopUp, SavesThenDrawsShadowBoxAndBoldItemsInTheHeaderStyle) {
  const Session run = Play(AtMenu);
  ASSERT_EQ(run.status, 3);
  std::vector<std::string> expected = {"MouseHide",         MenuSave,
                                       "SetFillStyle 1 0",  "Bar 211 142 454 217",
                                       "SetFillStyle 1 7",  "Bar 201 132 439 202",
                                       "SetColor 9"};
  for (int i = 1; i <= 4; ++i) {
    expected.push_back(Item(206, i));
    expected.push_back(Item(207, i));
  }
  expected.push_back("MouseShow");
  const std::size_t at = Find(run.log, MenuSave);
  ASSERT_NE(at, None);
  EXPECT_EQ(Slice(run.log, at - 1, expected.size() + 1), expected);

  struct Case {
    int x, y, colour;
  } cases[] = {
      {201, 132, 7}, {439, 132, 7}, {201, 202, 7}, {439, 202, 7},  // the box
      {440, 150, 0}, {300, 216, 0}, {220, 210, 0}, {454, 216, 0},  // the shadow over the grid
      {210, 216, 7}, {455, 216, 7}, {200, 150, 7},                 // the grid beside them
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run.Pixel(c.x, c.y), c.colour) << "at (" << c.x << ", " << c.y << ")";
  }
  // Light blue items inside the box, nowhere else but the menu button's label.
  const Box items = BoundsOf(run, 9, 201, 132, 454, 217);
  ASSERT_FALSE(items.Empty());
  EXPECT_GE(items.left, 206);
  EXPECT_LE(items.right, 439);
  EXPECT_GE(items.top, 137);
  EXPECT_LE(items.bottom, 202);
}

TEST(MenuPick, OnlyTheLeftButtonAloneInsideThePressBoxPicks) {
  struct Case {
    int x, y, buttons;
    bool picks;
  } cases[] = {
      {207, 136, 1, true},  {439, 214, 1, true},  {300, 150, 1, true},
      {206, 150, 1, false}, {440, 150, 1, false}, {300, 135, 1, false},
      {300, 215, 1, false}, {300, 150, 2, false}, {300, 150, 3, false},
      {300, 150, 4, false}, {300, 150, 5, false}, {100, 300, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("press " + std::to_string(c.buttons) + " at (" + std::to_string(c.x) + ", " +
                 std::to_string(c.y) + ")");
    const Session run = Play(AtMenu + Click(c.x, c.y, c.buttons));
    ASSERT_EQ(run.status, 3);
    EXPECT_EQ(Count(run.log, "Delay 150"), c.picks ? 1 : 0);
  }
}

TEST(MenuPick, AHeldButtonPicksOnceItIsTheLeftAloneInsideTheBox) {
  // Still held from the menu button, then moved into the box.
  const Session dragged = Play(AtMenu + Mouse(500, 300, 1) + Mouse(400, 160, 1) + Mouse(400, 160, 0));
  EXPECT_EQ(Count(dragged.log, "Delay 150"), 1);
  EXPECT_NE(Find(dragged.log, Item(206, 2)), None);

  // Both buttons, then the right one lifted.
  const Session both = Play(AtMenu + Mouse(300, 160, 3) + Mouse(300, 160, 1) + Mouse(300, 160, 0));
  EXPECT_EQ(Count(both.log, "Delay 150"), 1);
}

// What follows the menu's closing, told by the first calls after it.
enum Effect { Nothing, Editor, MenuAgain, Leave };

Effect EffectOf(const Session& run) {
  const std::size_t restore = Find(run.log, MenuRestore);
  if (restore == None || run.log.size() < restore + 3) return Nothing;
  const std::string& next = run.log[restore + 2];
  const std::string& second = run.log.size() > restore + 3 ? run.log[restore + 3] : "";
  if (next == "CloseGraph") return Leave;
  if (next == "MouseHide" && second == "ClearDevice") return Editor;
  if (next == "MouseHide" && second == MenuSave) return MenuAgain;
  return Nothing;
}

TEST(MenuPick, TheReleaseRowPicksTheItem) {
  struct Case {
    int releaseY;
    int item;  // 0: picks nothing
  } cases[] = {
      {0, 0},   {122, 0}, {123, 1}, {136, 1}, {137, 1}, {151, 1}, {152, 2}, {166, 2},
      {167, 3}, {175, 3}, {181, 3}, {182, 4}, {196, 4}, {197, 0}, {205, 0}, {300, 0},
      {349, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("released at row " + std::to_string(c.releaseY));
    // Pressed on the row of item 2, released on the row under test.
    const Session run = Play(AtMenu + Mouse(300, 157, 1) + Mouse(300, c.releaseY, 1) +
                         Mouse(300, c.releaseY, 0));
    const std::size_t pause = Find(run.log, "Delay 150");
    ASSERT_NE(pause, None);
    if (c.item == 0) {
      EXPECT_EQ(run.log[pause - 1], "MouseHide");
    } else {
      EXPECT_EQ(Slice(run.log, pause - 4, 4),
                (std::vector<std::string>{"MouseHide", "SetColor 12", Item(206, c.item),
                                          Item(207, c.item)}));
    }
    EXPECT_EQ(Slice(run.log, pause + 1, 2), (std::vector<std::string>{MenuRestore, "MouseShow"}));
    // With an empty table the drawing modes are refused: the menu comes back.
    const Effect expected[5] = {MenuAgain, Editor, MenuAgain, MenuAgain, Leave};
    EXPECT_EQ(EffectOf(run), expected[c.item]);
    EXPECT_EQ(run.status, c.item == 4 ? 0 : 3);
  }
}

TEST(MenuPick, TheReleaseColumnDoesNotMatter) {
  const Session run = Play(AtMenu + Mouse(300, 157, 1) + Mouse(639, 157, 1) + Mouse(639, 157, 0));
  EXPECT_NE(Find(run.log, Item(206, 2)), None);
  EXPECT_EQ(EffectOf(run), MenuAgain);
}

TEST(MenuPick, DraggingFromItemTwoToRow175RunsEquipotentialMode) {
  const Session run = Play(Start + PlaceCharge(10, 10, 1) + MenuButton + Mouse(300, 157, 1) +
                       Mouse(300, 165, 1) + Mouse(300, 175, 1) + Mouse(300, 175, 0));
  ASSERT_EQ(run.status, 3);
  const std::size_t restore = Find(run.log, MenuRestore);
  ASSERT_NE(restore, None);
  EXPECT_EQ(run.log[restore - 2], Item(207, 3));
  // A fresh picture, then the equipotential header.
  EXPECT_EQ(Slice(run.log, restore + 1, 3),
            (std::vector<std::string>{"MouseShow", "MouseHide", "ClearDevice"}));
  EXPECT_NE(Find(run.log, "OutTextXY 320 0 \"Эквипотенциальные линии\"", restore), None);
}

TEST(MenuPick, RestoringTheMenuLeavesThePictureWhole) {
  // A drawing mode keeps its picture when it is entered again, so the screen after
  // a trip through the menu must equal the screen before it.
  const std::string picture = Start + PlaceCharge(8, 8, 2) + PlaceCharge(20, 12, -1) + MenuButton +
                              Pick(2) + Click(300, 100, 1);
  const Session before = Play(picture);
  const Session after = Play(picture + MenuButton + Pick(2));
  ASSERT_EQ(before.status, 3);
  ASSERT_EQ(after.status, 3);
  ASSERT_TRUE(before.hasSnapshot && after.hasSnapshot);
  EXPECT_EQ(before.pixels, after.pixels);
  EXPECT_EQ(Count(after.log, MenuRestore), 2);
}

TEST(MenuLeave, ItemFourClosesGraphicsClearsTheTextAndEndsWithZero) {
  const Session run = Play(Start + PlaceCharge(10, 10, 2) + MenuButton + Pick(4));
  EXPECT_EQ(run.status, 0);
  ASSERT_GE(run.log.size(), 3u);
  EXPECT_EQ(Slice(run.log, run.log.size() - 3, 3),
            (std::vector<std::string>{"CloseGraph", "ClearText", "Exit 0"}));
}

TEST(MainRoutine, TitleThenEditorThenMenu) {
  const Session run = Play(AtMenu);
  const std::size_t title = Find(run.log, "ReadLine");
  const std::size_t editor = Find(run.log, "OutTextXY 320 0 \"Редактор\"");
  const std::size_t menu = Find(run.log, MenuSave);
  ASSERT_NE(title, None);
  ASSERT_NE(editor, None);
  ASSERT_NE(menu, None);
  EXPECT_LT(title, editor);
  EXPECT_LT(editor, menu);
}

std::string ExampleScript(const std::string& name) {
  std::ifstream in(std::string(FIELDLINES_SOURCE_DIR) + "/tests/scripts/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ExampleScripts, EachRunsTheSessionItDescribes) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* lastCall;
  } cases[] = {
      {"editor.txt", {}, 3, "MouseShow"},
      {"picture.txt", {}, 3, "SetColor 14"},  // waiting for the next equipotential click
      {"password.txt", {"abc"}, 3, "MouseShow"},
      {"leave.txt", {}, 0, "Exit 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string script = ExampleScript(c.name);
    ASSERT_FALSE(script.empty());
    const Session run = Play(script, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    ASSERT_FALSE(run.log.empty());
    EXPECT_EQ(run.log.back(), c.lastCall);
  }
  // The password session: refused at its second key, then granted.
  const Session run = Play(ExampleScript("password.txt"), {"abc"});
  std::vector<std::string> keys;
  for (const std::string& line : run.log) {
    if (StartsWith(line, "ReadKey ")) keys.push_back(line);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"ReadKey 97", "ReadKey 120", "ReadKey 97", "ReadKey 98",
                                            "ReadKey 99"}));
  EXPECT_EQ(CountPrefix(run.log, "Tone "), 402);
  // Refused, then granted: the fan drawn after the second prompt, over one fresh
  // picture, and the header after the click.
  const std::size_t granted = FindLast(run.log, PromptRestore);
  ASSERT_NE(granted, None);
  EXPECT_EQ(Count(run.log, PromptRestore), 2);
  EXPECT_EQ(CountPrefix(run.log, "Line ", 0, granted), CountPrefix(run.log, "Line ", 0, Find(run.log, PromptSave)));
  EXPECT_GT(CountPrefix(run.log, "Line ", granted), 500);
  EXPECT_EQ(Count(run.log, "OutTextXY 320 0 \"Силовые линии\""), 3);

  // Leaving: the menu closes, then graphics and the text screen, with 0.
  const Session left = Play(ExampleScript("leave.txt"));
  EXPECT_EQ(Slice(left.log, left.log.size() - 5, 5),
            (std::vector<std::string>{"PutImage 201 132", "MouseShow", "CloseGraph", "ClearText", "Exit 0"}));
  EXPECT_EQ(left.out, "");
}

}  // namespace
