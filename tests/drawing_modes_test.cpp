// SPDX-License-Identifier: MIT
// The two drawing modes: fresh and kept pictures, the fan once per picture, the
// clicks, and leaving through the menu button.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/drawing_modes.h"
#include "app/main_menu.h"
#include "charges/charge_table.h"
#include "field/trace_line.h"
#include "numbers/real6.h"
#include "platform/text.h"
#include "tests/app_session.h"

using namespace session;

namespace {

// Two charges placed, then the menu is up.
const std::string Placed = Start + PlaceCharge(8, 8, 1) + PlaceCharge(22, 12, -2) + MenuButton;

// One visit of a drawing mode in the log: from the menu's closing up to the next
// menu (or the end of the log).
struct Visit {
  std::size_t from, to;
};
std::vector<Visit> Visits(const Session& run) {
  std::vector<Visit> visits;
  for (std::size_t i = Find(run.log, MenuRestore); i != None; i = Find(run.log, MenuRestore, i + 1)) {
    const std::size_t next = Find(run.log, MenuSave, i);
    visits.push_back({i + 1, next == None ? run.log.size() : next});
  }
  return visits;
}
int CountIn(const Session& run, const Visit& v, const std::string& prefix) {
  return CountPrefix(run.log, prefix, v.from, v.to);
}

// The lines of the fan in a field-line visit: drawn in white after the entry's
// picture is up (the cursor shown again) and before the entry's header.
int FanLines(const Session& run, const Visit& v) {
  std::size_t white = None;
  for (std::size_t i = v.from + 1; i < v.to; ++i) {
    if (run.log[i] == "SetColor 15" && run.log[i - 1] == "MouseShow") {
      white = i;
      break;
    }
  }
  if (white == None) return -1;
  const std::size_t header = Find(run.log, "SetFillStyle 1 15", white);
  return CountPrefix(run.log, "Line ", white, header);
}

// Pixels of a colour away from the glyphs of Placed and from the header.
int LinePixels(const Session& run, int colour) {
  int n = 0;
  for (int y = 21; y < 322; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool nearGlyph = (x >= 140 && x <= 180 && y >= 124 && y <= 164) ||
                             (x >= 420 && x <= 460 && y >= 196 && y <= 236);
      n += !nearGlyph && run.Pixel(x, y) == colour;
    }
  }
  return n;
}

TEST(DrawingModes, StepLengthIsSetOnEveryEntryAlsoWhenRefused) {
  ResetChargeTable();
  StepLength = -5.0L;
  RunFieldLineMode();
  EXPECT_EQ(StepLength.Bytes(), (std::array<uint8_t, 6>{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}));
  RunEquipotentialMode();
  EXPECT_EQ(StepLength.Bytes(), (std::array<uint8_t, 6>{0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}));
}

TEST(DrawingModes, AnEmptyTableRefusesBothModes) {
  const Session run = Play(Start + MenuButton + Pick(2) + Pick(3));
  ASSERT_EQ(run.status, 3);
  EXPECT_EQ(Count(run.log, "ClearDevice"), 1);  // the editor's only
  EXPECT_EQ(Count(run.log, MenuSave), 3);
  EXPECT_EQ(CountPrefix(run.log, "OutTextXY 320 0 "), 1);  // the editor's title only
}

TEST(DrawingModes, FieldLinesThenEquipotentialsThenFieldLinesKeepOnePicture) {
  const Session run = Play(Placed + Pick(2) + MenuButton + Pick(3) + Click(300, 100, 1) + MenuButton +
                       Pick(2) + MenuButton);
  ASSERT_EQ(run.status, 3);
  const std::vector<Visit> visits = Visits(run);
  ASSERT_EQ(visits.size(), 3u);
  // The first visit starts a fresh picture and draws the fan.
  EXPECT_EQ(CountIn(run, visits[0], "ClearDevice"), 1);
  EXPECT_GT(FanLines(run, visits[0]), 0);
  // The equipotential visit keeps the picture.
  EXPECT_EQ(CountIn(run, visits[1], "ClearDevice"), 0);
  EXPECT_GT(CountIn(run, visits[1], "Line "), 0);
  // The second field-line visit draws only its header: no fan, no clearing.
  EXPECT_EQ(CountIn(run, visits[2], "ClearDevice"), 0);
  EXPECT_EQ(CountIn(run, visits[2], "Line "), 0);
  EXPECT_EQ(FanLines(run, visits[2]), 0);
  EXPECT_EQ(CountIn(run, visits[2], "PieSlice "), 0);
  EXPECT_EQ(Slice(run.log, visits[2].from, 3),
            (std::vector<std::string>{"MouseShow", "SetColor 15", "SetFillStyle 1 15"}));
  // Both kinds of line stay on the screen.
  EXPECT_GT(LinePixels(run, 14), 0);
  EXPECT_GT(LinePixels(run, 15), 0);
  EXPECT_EQ(Count(run.log, "ClearDevice"), 2);
}

TEST(DrawingModes, TheFanIsDrawnOverEquipotentialLinesWithoutClearing) {
  const Session run = Play(Placed + Pick(3) + Click(300, 100, 1) + MenuButton + Pick(2) + MenuButton);
  ASSERT_EQ(run.status, 3);
  const std::vector<Visit> visits = Visits(run);
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(CountIn(run, visits[0], "ClearDevice"), 1);
  EXPECT_EQ(CountIn(run, visits[1], "ClearDevice"), 0);
  EXPECT_GT(FanLines(run, visits[1]), 0);
  EXPECT_GT(LinePixels(run, 14), 0);
}

TEST(DrawingModes, FreshPicturesClearThenDrawTheChargesInTableOrder) {
  struct Case {
    int item;
    std::vector<std::string> calls;
  } cases[] = {
      {2, {"MouseShow", "MouseHide", "ClearDevice", "SetColor 12", "SetFillStyle 1 12",
           "PieSlice 160 144 0 360 4"}},
      {3, {"MouseShow", "MouseHide", "ClearDevice", "SetColor 12", "SetFillStyle 1 12",
           "PieSlice 160 144 0 360 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    const Session run = Play(Placed + Pick(c.item));
    const std::size_t restore = Find(run.log, MenuRestore);
    ASSERT_NE(restore, None);
    EXPECT_EQ(Slice(run.log, restore + 1, c.calls.size()), c.calls);
    const std::size_t second = Find(run.log, "PieSlice 440 216 0 360 8", restore);
    EXPECT_NE(second, None);
    // The grid of the editor is gone: nothing grey is left.
    EXPECT_EQ(CountColour(run, 7), 0);
  }
}

TEST(DrawingModes, AFieldLineClickRedrawsTheGlyphsAnEquipotentialClickDoesNot) {
  struct Case {
    int item;
    const char* colour;
    int glyphs;
  } cases[] = {{2, "SetColor 15", 2}, {3, "SetColor 14", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    const Session run = Play(Placed + Pick(c.item) + Click(300, 100, 1));
    ASSERT_EQ(run.status, 3);
    // The click: colour, cursor hidden, both traces, [glyphs,] header, cursor shown.
    const std::size_t last = FindLast(run.log, "MouseShow");
    const std::size_t hide = FindLast(run.log, "MouseHide");
    ASSERT_NE(hide, None);
    EXPECT_EQ(run.log[hide - 1], c.colour);
    EXPECT_TRUE(StartsWith(run.log[hide + 1], "Line 300 100 ")) << run.log[hide + 1];
    EXPECT_EQ(CountPrefix(run.log, "PieSlice ", hide, last), c.glyphs);
    EXPECT_EQ(run.log[last - 12], "SetFillStyle 1 15");
  }
}

TEST(DrawingModes, AClickStartsAtItsPixelNotAtANode) {
  struct Case {
    int x, y, item;
  } cases[] = {{100, 90, 2}, {101, 91, 2}, {101, 91, 3}, {333, 222, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    const Session run = Play(Placed + Pick(c.item) + Click(c.x, c.y, 2));
    const std::size_t hide = FindLast(run.log, "MouseHide");
    ASSERT_NE(hide, None);
    EXPECT_TRUE(StartsWith(run.log[hide + 1],
                           "Line " + std::to_string(c.x) + " " + std::to_string(c.y) + " "))
        << run.log[hide + 1];
  }
}

TEST(DrawingModes, APressOnTheMenuButtonLeavesAtOnceOthersTrace) {
  struct Case {
    int item, x, y, buttons;
    bool leaves;
  } cases[] = {
      {2, 600, 330, 1, true},  {3, 600, 330, 1, true},  {2, 571, 323, 2, true},
      {3, 639, 349, 4, true},  {2, 600, 322, 1, false}, {3, 600, 322, 1, false},
      {2, 570, 330, 1, false}, {3, 570, 330, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item) + " at (" + std::to_string(c.x) + ", " +
                 std::to_string(c.y) + ")");
    // The script ends with the button still down.
    const Session run = Play(Placed + Pick(c.item) + Mouse(c.x, c.y, c.buttons));
    ASSERT_EQ(run.status, 3);
    const std::vector<Visit> visits = Visits(run);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].to != run.log.size(), c.leaves);
    if (!c.leaves) {
      const std::size_t hide = FindLast(run.log, "MouseHide");
      EXPECT_TRUE(StartsWith(run.log[hide + 1],
                             "Line " + std::to_string(c.x) + " " + std::to_string(c.y) + " "));
    }
  }
}

TEST(DrawingModes, TheEditorWipesThePictureAndTheNextModeStartsAfresh) {
  const Session run = Play(Placed + Pick(2) + Click(300, 100, 1) + MenuButton + Pick(1) + MenuButton +
                       Pick(2) + MenuButton);
  ASSERT_EQ(run.status, 3);
  const std::vector<Visit> visits = Visits(run);
  ASSERT_EQ(visits.size(), 3u);
  // The second field-line visit clears and draws the fan again.
  EXPECT_EQ(CountIn(run, visits[2], "ClearDevice"), 1);
  EXPECT_GT(FanLines(run, visits[2]), 0);
}


TEST(DrawingModes, HidesAndShowsArePairedOneLevelDeepThroughAWholeSession) {
  const std::string script = Placed + Pick(2) + "type abc\n" + Mouse(320, 250, 0) +
                             Click(300, 100, 1) + MenuButton + Pick(3) + "type x\n" + Pick(3) +
                             "type abc\n" + Click(250, 200, 2) + MenuButton + Pick(1) +
                             ClickNode(5, 5, 1) + Click(10, 10, 1) + MenuButton + Pick(2) +
                             "type abc\n" + Mouse(320, 250, 0) + MenuButton + Pick(4);
  const Session run = Play(script, {"abc"});
  ASSERT_EQ(run.status, 0);
  int hidden = -1;  // before the reset the driver's state is not relied on
  for (std::size_t i = 0; i < run.log.size(); ++i) {
    const std::string& call = run.log[i];
    if (call == "MouseReset") {
      ASSERT_EQ(hidden, -1) << "a second reset at line " << i;
      hidden = 1;
    } else if (call == "MouseHide") {
      ASSERT_EQ(hidden, 0) << "hidden twice at line " << i;
      hidden = 1;
    } else if (call == "MouseShow") {
      ASSERT_EQ(hidden, 1) << "shown twice at line " << i;
      hidden = 0;
    }
  }
  EXPECT_EQ(Count(run.log, PromptRestore), 4);
  EXPECT_EQ(CountPrefix(run.log, "Tone "), 402);
}

// The Line calls of the stretches of a visit from a MouseHide to its MouseShow that
// draw lines without clearing the screen or saving a rectangle (the menu): the fan,
// then every click.
std::vector<std::vector<std::string>> ClickLines(const Session& run, const Visit& v) {
  std::vector<std::vector<std::string>> clicks;
  for (std::size_t i = Find(run.log, "MouseHide", v.from); i < v.to; i = Find(run.log, "MouseHide", i + 1)) {
    std::vector<std::string> lines;
    bool other = false;
    for (std::size_t k = i; k < run.log.size() && run.log[k] != "MouseShow"; ++k) {
      if (StartsWith(run.log[k], "Line ")) lines.push_back(run.log[k]);
      other = other || run.log[k] == "ClearDevice" || StartsWith(run.log[k], "GetImage ");
    }
    if (!other && !lines.empty()) clicks.push_back(lines);
  }
  return clicks;
}

TEST(DrawingModes, EveryEquipotentialEntryDrawsItsHeaderAlsoOverAKeptPicture) {
  const std::string title = "OutTextXY 320 0 \"Эквипотенциальные линии\"";
  // Fresh, then kept after field lines, then kept after itself; no click anywhere.
  const Session run = Play(Placed + Pick(3) + MenuButton + Pick(2) + MenuButton + Pick(3) + MenuButton +
                           Pick(3) + MenuButton);
  ASSERT_EQ(run.status, 3);
  const std::vector<Visit> visits = Visits(run);
  ASSERT_EQ(visits.size(), 4u);
  for (std::size_t v : {0u, 2u, 3u}) {
    EXPECT_EQ(CountIn(run, visits[v], title), 1) << "visit " << v;
    EXPECT_EQ(CountIn(run, visits[v], "OutTextXY 321 1 \"Эквипотенциальные линии\""), 1) << "visit " << v;
  }
  EXPECT_EQ(CountIn(run, visits[1], title), 0);
  // The title bar shows the mode on the screen at the end.
  EXPECT_GT(CountColour(run, 12, 202, 0, 436, 20), 0);
}

TEST(DrawingModes, AFreshFieldLinePictureDrawsItsHeaderBetweenTheChargesAndTheFanAndAgainAfter) {
  const std::string title = "OutTextXY 320 0 \"Силовые линии\"";
  const Session run = Play(Placed + Pick(2) + MenuButton);
  ASSERT_EQ(run.status, 3);
  const std::vector<Visit> visits = Visits(run);
  ASSERT_EQ(visits.size(), 1u);
  const Visit v = visits[0];
  EXPECT_EQ(CountIn(run, v, title), 2);
  const std::size_t clear = Find(run.log, "ClearDevice", v.from);
  const std::size_t lastCharge = Find(run.log, "PieSlice 440 216 0 360 8", clear);
  const std::size_t header = Find(run.log, title, clear);
  const std::size_t shown = Find(run.log, "MouseShow", clear);
  const std::size_t firstLine = Find(run.log, "SetColor 15", shown);
  const std::size_t again = Find(run.log, title, header + 1);
  ASSERT_NE(clear, None);
  ASSERT_NE(again, None);
  EXPECT_LT(clear, lastCharge);
  EXPECT_LT(lastCharge, header);  // over the charges
  EXPECT_LT(header, shown);       // before the cursor comes back
  EXPECT_EQ(firstLine, shown + 1);
  EXPECT_GT(CountPrefix(run.log, "Line ", firstLine, again), 100);  // the fan, between the two
  EXPECT_EQ(CountPrefix(run.log, "Line ", again, v.to), 0);
}

TEST(DrawingModes, AClickLeavesTheStepWithItsSignSoTheNextClickTracesTheSameWay) {
  // Two clicks at the same pixel draw the same lines in the same order: the first
  // trace of each goes with the step as the mode set it.
  for (int item : {2, 3}) {
    const Session run = Play(Placed + Pick(item) + Click(300, 100, 1) + Click(300, 100, 1) + MenuButton);
    ASSERT_EQ(run.status, 3);
    const std::vector<Visit> visits = Visits(run);
    ASSERT_EQ(visits.size(), 1u);
    const auto drawn = ClickLines(run, visits[0]);
    ASSERT_EQ(drawn.size(), item == 2 ? 3u : 2u);  // the fan first in field-line mode
    const auto& first = drawn[drawn.size() - 2];
    const auto& second = drawn.back();
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(first, second) << item;
  }
}

}  // namespace
