// SPDX-License-Identifier: MIT
// The charge editor through scripted sessions: node picking, strength steps,
// the table's limits and order, the node block redraw and the glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app_session.h"

using namespace session;

namespace {

std::string BlockBar(int c, int r) {
  return "Bar " + std::to_string(20 * c - 19) + " " + std::to_string(18 * r - 16) + " " +
         std::to_string(20 * c + 19) + " " + std::to_string(18 * r + 16);
}

// The strengths that the block redraws of node (c, r) show, one per edit.
std::vector<int> StrengthsShown(const Session& run, int c, int r) {
  std::vector<int> shown;
  const std::string bar = BlockBar(c, r);
  for (std::size_t i = Find(run.log, bar); i != None; i = Find(run.log, bar, i + 1)) {
    shown.push_back(GlyphAt(run.log, i, 20 * c, 18 * r, "Bar "));
  }
  return shown;
}

// The discs of a full redraw, after the last ClearDevice: "x y radius" each.
std::vector<std::string> DiscsAfterLastClear(const Session& run) {
  std::vector<std::string> discs;
  for (std::size_t i = FindLast(run.log, "ClearDevice"); i < run.log.size(); ++i) {
    if (StartsWith(run.log[i], "PieSlice ")) discs.push_back(run.log[i].substr(9));
  }
  return discs;
}

// Leaves the editor and comes back through menu item 1.
const std::string ReEnter = MenuButton + Pick(1);

TEST(EditorPicking, PressesPickTheNodeOfTheirBandsOrNothing) {
  struct Case {
    int x, y;
    int c, r;  // 0: no valid node
  } cases[] = {
      {24, 100, 0, 0},   {25, 100, 2, 6},   {44, 100, 2, 6},   {45, 100, 3, 6},
      {604, 100, 30, 6}, {605, 100, 0, 0},  {0, 100, 0, 0},    {4, 100, 0, 0},
      {639, 100, 0, 0},  {100, 22, 0, 0},   {100, 23, 5, 2},   {100, 328, 5, 18},
      {100, 329, 0, 0},  {100, 0, 0, 0},    {100, 4, 0, 0},    {580, 320, 29, 18},
      {570, 330, 0, 0},  {639, 322, 0, 0},  {115, 94, 6, 5},   {116, 95, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("press at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
    const Session run = Play(Start + Click(c.x, c.y, 2));
    ASSERT_EQ(run.status, 3);
    if (c.c == 0) {
      // Ignored: no edit, nothing drawn but the entry's two header bars.
      EXPECT_EQ(CountPrefix(run.log, "PieSlice "), 0);
      EXPECT_EQ(CountPrefix(run.log, "Bar "), 2);
    } else {
      EXPECT_EQ(Count(run.log, BlockBar(c.c, c.r)), 1);
      EXPECT_EQ(CountPrefix(run.log, "PieSlice "), 1);
      EXPECT_EQ(Count(run.log, "PieSlice " + std::to_string(20 * c.c) + " " +
                                   std::to_string(18 * c.r) + " 0 360 4"),
                1);
    }
  }
}

TEST(EditorPicking, MenuButtonPressLeavesAtOnceWithTheButtonDown) {
  // The script ends with the button still down: the menu is up already.
  const Session run = Play(Start + Mouse(580, 323, 2));
  ASSERT_EQ(run.status, 3);
  EXPECT_EQ(CountPrefix(run.log, "PieSlice "), 0);
  EXPECT_NE(Find(run.log, MenuSave), None);

  const Session corner = Play(Start + Mouse(571, 323, 1));
  EXPECT_NE(Find(corner.log, MenuSave), None);
  const Session beyond = Play(Start + Mouse(639, 349, 4));
  EXPECT_NE(Find(beyond.log, MenuSave), None);
}

TEST(EditorStrength, EachPressStepsTheNodeByItsButtonMask) {
  struct Case {
    const char* name;
    std::vector<int> masks;
    std::vector<int> shown;  // 0: the node is left empty
  } cases[] = {
      {"left on empty", {1, 1, 1, 1, 1}, {-1, -2, -3, -4, -4}},
      {"right on empty", {2, 2, 2, 2, 2, 2}, {1, 2, 3, 4, 4, 4}},
      {"middle", {4, 4}, {1, 2}},
      {"left and right", {3, 3}, {1, 2}},
      {"other masks", {5, 6, 7}, {1, 2, 3}},
      {"up then down through zero", {2, 2, 1, 1, 1}, {1, 2, 1, 0, -1}},
      {"right removes a minus one", {1, 2, 2}, {-1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = Start;
    for (int mask : c.masks) script += ClickNode(10, 10, mask);
    const Session run = Play(script);
    ASSERT_EQ(run.status, 3);
    EXPECT_EQ(StrengthsShown(run, 10, 10), c.shown);
  }
}

TEST(EditorStrength, AHeldButtonEditsOnce) {
  const Session held = Play(Start + Mouse(200, 180, 2) + Mouse(200, 180, 2) + Mouse(201, 181, 2) +
                        Mouse(200, 180, 0));
  EXPECT_EQ(StrengthsShown(held, 10, 10), std::vector<int>{1});

  // Held from off the grid onto a node: that node is edited, once.
  const Session moved = Play(Start + Mouse(10, 180, 2) + Mouse(14, 180, 2) + Mouse(200, 180, 2) +
                         Mouse(200, 180, 2) + Mouse(200, 180, 0));
  EXPECT_EQ(StrengthsShown(moved, 10, 10), std::vector<int>{1});
  EXPECT_EQ(CountPrefix(moved.log, "Bar "), 3);
}

TEST(EditorTable, TheThirtyFirstChargeIsRefused) {
  std::string script = Start;
  for (int k = 0; k < 30; ++k) script += ClickNode(3 + 2 * (k % 10), 3 + 3 * (k / 10), 2);
  script += ClickNode(25, 15, 2);  // the 31st
  script += ClickNode(3, 3, 2);    // a charge already placed still changes
  const Session run = Play(script + ReEnter);
  ASSERT_EQ(run.status, 3);
  EXPECT_EQ(StrengthsShown(run, 25, 15), std::vector<int>{0});
  EXPECT_EQ(StrengthsShown(run, 3, 3), (std::vector<int>{1, 2}));
  EXPECT_EQ(DiscsAfterLastClear(run).size(), 30u);
  EXPECT_EQ(Count(DiscsAfterLastClear(run), "500 270 0 360 4"), 0);
}

TEST(EditorTable, RemovalKeepsTheOrderOfTheOthers) {
  // A +1 at (5, 5), B +2 at (7, 5), C -1 at (9, 5), in that order.
  const std::string placed = Start + PlaceCharge(5, 5, 1) + PlaceCharge(7, 5, 2) + PlaceCharge(9, 5, -1);
  const std::string a = "100 90 0 360 4", b = "140 90 0 360 8", c = "180 90 0 360 4";
  struct Case {
    const char* name;
    std::string removal;
    std::vector<std::string> left;
  } cases[] = {
      {"none", "", {a, b, c}},
      {"the first", ClickNode(5, 5, 1), {b, c}},
      {"the middle", ClickNode(7, 5, 1) + ClickNode(7, 5, 1), {a, c}},
      {"the last", ClickNode(9, 5, 2), {a, b}},
      // Removed and placed again: it goes to the end.
      {"the first, placed again", ClickNode(5, 5, 1) + ClickNode(5, 5, 2), {b, c, a}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Session run = Play(placed + k.removal + ReEnter);
    ASSERT_EQ(run.status, 3);
    EXPECT_EQ(DiscsAfterLastClear(run), k.left);
  }
}

TEST(EditorBlock, AnEmptiedNodeShowsOnlyItsTwoGreyLines) {
  const Session run = Play(Start + ClickNode(10, 10, 2) + ClickNode(10, 10, 1));
  ASSERT_EQ(run.status, 3);
  // The block (181, 164)-(219, 196) around the node at (200, 180).
  for (int y = 164; y <= 196; ++y) {
    for (int x = 181; x <= 219; ++x) {
      const int expected = (x == 200 || y == 180) ? 7 : 0;
      ASSERT_EQ(run.Pixel(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
  // The grid lines around the block stay whole.
  for (int y = 162; y <= 198; ++y) {
    EXPECT_EQ(run.Pixel(180, y), 7) << y;
    EXPECT_EQ(run.Pixel(220, y), 7) << y;
  }
  for (int x = 180; x <= 220; ++x) {
    EXPECT_EQ(run.Pixel(x, 162), 7) << x;
    EXPECT_EQ(run.Pixel(x, 198), 7) << x;
  }
  // The block redraw is the bar and the two lines, nothing else.
  const std::size_t bar = FindLast(run.log, BlockBar(10, 10));
  EXPECT_EQ(Slice(run.log, bar - 2, 5),
            (std::vector<std::string>{"SetFillStyle 1 0", "SetColor 7", BlockBar(10, 10),
                                      "Line 181 180 219 180", "Line 200 164 200 196"}));
  EXPECT_EQ(Slice(run.log, bar + 3, 1), std::vector<std::string>{"MouseShow"});
}

TEST(EditorBlock, BlockRedrawsCutNeighboursAndReEnteringRepairsThem) {
  // A +4 at (11, 10) reaches into the block of (10, 10); an edit at (16, 2) clears
  // the bottom row of the title bar; one at (29, 17) a corner of the menu button.
  const std::string edits = Start + PlaceCharge(11, 10, 4) + ClickNode(10, 10, 2) +
                            ClickNode(10, 10, 1) + ClickNode(16, 2, 2) + ClickNode(16, 2, 1) +
                            ClickNode(29, 17, 2) + ClickNode(29, 17, 1);
  const Session edited = Play(edits);
  const Session repaired = Play(edits + ReEnter);
  ASSERT_EQ(edited.status, 3);
  ASSERT_EQ(repaired.status, 3);
  struct Case {
    int x, y, edited, repaired;
  } cases[] = {
      {215, 176, 0, 12},   // the neighbour's disc inside the block: cut
      {222, 176, 12, 12},  // outside the block: untouched
      {219, 184, 0, 12},
      {310, 20, 0, 15},    // the title bar's bottom row
      {310, 21, 0, 0},
      {570, 322, 0, 15},   // the menu button's top-left corner
      {599, 322, 0, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edited.Pixel(c.x, c.y), c.edited) << "edited, at (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(repaired.Pixel(c.x, c.y), c.repaired) << "repaired, at (" << c.x << ", " << c.y << ")";
  }
}

TEST(EditorGlyphs, EachStrengthDrawsItsDiscAndSign) {
  const int strengths[] = {-4, -3, -2, -1, 1, 2, 3, 4};
  std::string script = Start;
  for (int k = 0; k < 8; ++k) script += PlaceCharge(3 + 3 * k, 6, strengths[k]);
  const Session run = Play(script + ReEnter);
  ASSERT_EQ(run.status, 3);

  const std::size_t clear = FindLast(run.log, "ClearDevice");
  const std::size_t first = Find(run.log, "PieSlice 60 108 0 360 16", clear);
  ASSERT_NE(first, None);
  std::size_t at = first - 2;
  for (int k = 0; k < 8; ++k) {
    const int q = strengths[k];
    const int px = 20 * (3 + 3 * k), py = 108, d = 2 * q;
    const std::string colour = q < 0 ? "9" : "12";
    std::vector<std::string> calls = {
        "SetColor " + colour, "SetFillStyle 1 " + colour,
        "PieSlice " + std::to_string(px) + " " + std::to_string(py) + " 0 360 " + std::to_string(4 * (q < 0 ? -q : q)),
        "SetColor 15"};
    if (d > 0) {
      calls.push_back("Line " + std::to_string(px) + " " + std::to_string(py - d) + " " +
                      std::to_string(px) + " " + std::to_string(py + d));
    }
    // A minus runs from right to left.
    calls.push_back("Line " + std::to_string(px - d) + " " + std::to_string(py) + " " +
                    std::to_string(px + d) + " " + std::to_string(py));
    SCOPED_TRACE("strength " + std::to_string(q));
    EXPECT_EQ(Slice(run.log, at, calls.size()), calls);
    at += calls.size();

    const int disc = q < 0 ? 9 : 12, a = d < 0 ? -d : d, radius = 2 * a;
    EXPECT_EQ(run.Pixel(px, py), 15);
    EXPECT_EQ(run.Pixel(px - a, py), 15);
    EXPECT_EQ(run.Pixel(px + a, py), 15);
    EXPECT_EQ(run.Pixel(px + a + 1, py), disc);
    EXPECT_EQ(run.Pixel(px - a - 1, py), disc);
    EXPECT_EQ(run.Pixel(px + radius, py), disc);
    EXPECT_EQ(run.Pixel(px - radius, py), disc);
    EXPECT_EQ(run.Pixel(px + radius + 1, py), 7);  // the grid line through the node
    EXPECT_EQ(run.Pixel(px, py - a), q > 0 ? 15 : disc);
    EXPECT_EQ(run.Pixel(px, py + a), q > 0 ? 15 : disc);
    EXPECT_EQ(run.Pixel(px + 1, py - 1), disc);
  }
}

TEST(EditorEntry, ClearsDrawsTheGridThenHeaderThenGlyphs) {
  const Session run = Play(Start + PlaceCharge(5, 5, 1) + ReEnter);
  ASSERT_EQ(run.status, 3);
  const std::size_t clear = FindLast(run.log, "ClearDevice");
  ASSERT_NE(clear, None);
  EXPECT_EQ(run.log[clear - 1], "MouseHide");
  EXPECT_EQ(run.log[clear + 1], "SetColor 7");
  // 31 x 19 cells, column by column.
  std::vector<std::string> grid;
  for (int i = 0; i <= 30; ++i) {
    for (int j = 0; j <= 18; ++j) {
      grid.push_back("Rectangle " + std::to_string(20 * i) + " " + std::to_string(18 * j) + " " +
                     std::to_string(20 * (i + 1)) + " " + std::to_string(18 * (j + 1)));
    }
  }
  EXPECT_EQ(Slice(run.log, clear + 2, grid.size()), grid);
  const std::size_t after = clear + 2 + grid.size();
  EXPECT_EQ(run.log[after], "SetFillStyle 1 15");
  EXPECT_EQ(run.log[after + 12], "SetColor 12");
  EXPECT_EQ(run.log[after + 13], "SetFillStyle 1 12");
  EXPECT_EQ(run.log[after + 14], "PieSlice 100 90 0 360 4");
  EXPECT_EQ(run.log.back(), "MouseShow");
  // The grid's lines on the screen, the columns to 620 and the rows to 342.
  EXPECT_EQ(run.Pixel(620, 300), 7);
  EXPECT_EQ(run.Pixel(630, 300), 0);
  EXPECT_EQ(run.Pixel(410, 342), 7);
  EXPECT_EQ(run.Pixel(410, 345), 0);
}

}  // namespace
