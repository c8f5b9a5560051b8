// SPDX-License-Identifier: MIT
// The mouse rules against scripted samples: presses of every mask, releases, the
// menu button's corner, held buttons and the driver's hide count.
#include <gtest/gtest.h>

#include "platform/mouse.h"
#include "tests/platform_fixture.h"

namespace {

using MouseTest = PlatformTest;

TEST_F(MouseTest, WaitForPressSkipsReleasedSamplesAndTakesAnyMask) {
  for (int mask = 1; mask <= 7; ++mask) {
    // Every round leaves its last sample unread, so the next mask starts from a reset state.
    ResetHeadless();
    Script("mouse 1 2 0\nmouse 3 4 0\nmouse 5 6 " + std::to_string(mask) + "\nmouse 7 8 0\n");
    WaitForPress();
    EXPECT_EQ(MouseState.x, 5) << "mask " << mask;
    EXPECT_EQ(MouseState.y, 6);
    EXPECT_EQ(MouseState.buttons, mask);
    EXPECT_EQ(HeadlessEventsLeft(), 1u) << "the press is the last sample taken";
  }
}

TEST_F(MouseTest, WaitForReleaseLeavesTheReleaseSample) {
  Script("mouse 10 10 1\nmouse 20 30 3\nmouse 40 50 0\nmouse 60 70 1\n");
  WaitForRelease();
  EXPECT_EQ(MouseState.x, 40);
  EXPECT_EQ(MouseState.y, 50);
  EXPECT_EQ(MouseState.buttons, 0);
  // Already released: one more sample, and it counts.
  Script("mouse 5 5 0\nmouse 6 6 1\n");
  // The state already holds buttons 0 from the first wait, yet this one reads before it tests: it
  // takes 5 5 0, stops there and leaves 6 6 1 unread.
  WaitForRelease();
  EXPECT_EQ(MouseState.x, 5);
  EXPECT_EQ(HeadlessEventsLeft(), 1u);
}

TEST_F(MouseTest, MenuButtonCorner) {
  struct Case {
    int x, y, buttons;
    bool menu;
  };
  // The corner starts at x 571 and y 323, both included, and any nonzero mask counts. One pixel
  // less on either axis, 570 or 322, fails even when the other coordinate is well inside.
  const Case cases[] = {
      {571, 323, 1, true},  {639, 349, 1, true},  {600, 340, 3, true},  {600, 340, 4, true},
      {600, 340, 2, true},  {570, 349, 1, false}, {639, 322, 1, false}, {570, 322, 1, false},
      {571, 323, 0, false}, {639, 349, 0, false}, {0, 0, 1, false},
  };
  for (const Case& c : cases) {
    // The check judges the last sample held in MouseState, so the cases set it directly and need
    // no script.
    MouseState = MouseSample{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y),
                             static_cast<int16_t>(c.buttons)};
    EXPECT_EQ(IsMenuButtonPress(), c.menu) << c.x << " " << c.y << " mask " << c.buttons;
  }
}

// The loop of every interactive mode: press, act, wait for the release.
int CountActions() {
  int actions = 0;
  try {
    for (;;) {
      WaitForPress();
      // Tested before the count and the release wait, so the menu press is neither counted as an
      // action nor waited out.
      if (IsMenuButtonPress()) return actions;
      ++actions;
      WaitForRelease();
    }
  } catch (const ProgramExit&) {
    return actions;
  }
}

TEST_F(MouseTest, AHeldButtonActsOnceAndTheMenuButtonLeavesWithTheButtonDown) {
  // Trace: 100 100 1 is action one, and its release wait runs through to 130 100 0. The next wait
  // skips 140 100 0 and takes mask 2 as action two. Then 600 340 1 returns, with its release still
  // unread.
  Script(
      "mouse 100 100 1\nmouse 100 100 1\nmouse 120 100 1\nmouse 130 100 0\n"  // one held press
      "mouse 140 100 0\nmouse 140 100 2\nmouse 140 100 0\n"                    // a right press
      "mouse 600 340 1\nmouse 600 340 0\n");
  EXPECT_EQ(CountActions(), 2);
  EXPECT_EQ(MouseState.buttons, 1) << "the menu press is not waited out";
  EXPECT_EQ(HeadlessEventsLeft(), 1u);
}

TEST_F(MouseTest, ReadingWithTheScriptUsedUpEndsTheRunWithoutAnExit) {
  Script("mouse 1 1 0\n");
  // The only sample has no button down, so the wait asks for another and runs off the end of the
  // script.
  EXPECT_EQ(ExitCodeOf([] { WaitForPress(); }), ScriptExhaustedStatus);
  EXPECT_TRUE(CallLogLines().empty()) << "MouseRead is not logged, nor the end of the script";
}

TEST_F(MouseTest, KeysBeforeAMouseLineAreQueuedByTheRead) {
  Script("key 65\nmouse 9 9 0\nkey 66\n");
  MouseRead();
  EXPECT_EQ(MouseState.x, 9);
  EXPECT_EQ(ReadKey(), 65);
  EXPECT_EQ(ReadKey(), 66);
}

TEST_F(MouseTest, AKeyWaitMovesThePointerWithoutSampling) {
  Script("mouse 1 1 0\nmouse 50 60 1\nmouse 70 80 0\nkey 13\nmouse 90 100 1\n");
  MouseRead();
  // The key wait passes two mouse lines to reach key 13. They move the pointer to 70 80, while
  // MouseState keeps 1 1 until the next MouseRead.
  EXPECT_EQ(ReadKey(), 13);
  EXPECT_EQ(MouseState.x, 1) << "the lines passed over are not samples";
  EXPECT_EQ(HeadlessPointer().x, 70);
  MouseRead();
  EXPECT_EQ(MouseState.x, 90);
  EXPECT_EQ(MouseState.buttons, 1);
}

TEST_F(MouseTest, TheDriverCountsHidesAndShows) {
  MouseReset();
  EXPECT_EQ(MouseHideCount(), 1);
  EXPECT_FALSE(HeadlessCursorVisible());
  MouseShow();
  EXPECT_EQ(MouseHideCount(), 0);
  EXPECT_TRUE(HeadlessCursorVisible());
  MouseShow();  // a show at 0 stays at 0
  EXPECT_EQ(MouseHideCount(), 0);
  MouseHide();
  MouseHide();
  MouseShow();
  EXPECT_FALSE(HeadlessCursorVisible()) << "two hides need two shows";
  MouseShow();
  EXPECT_TRUE(HeadlessCursorVisible());
  MouseHide();
  // The hide above already brought the count from 0 to 1, so a result of 1 shows that the reset
  // sets the count rather than adding to it.
  MouseReset();
  EXPECT_EQ(MouseHideCount(), 1);
  EXPECT_FALSE(HeadlessCursorVisible());
  // The show at 0 is logged although it changes nothing; the count and visibility queries leave no
  // line.
  const std::vector<std::string> expected = {"MouseReset", "MouseShow", "MouseShow", "MouseHide",
                                             "MouseHide",  "MouseShow", "MouseShow", "MouseHide",
                                             "MouseReset"};
  EXPECT_EQ(CallLogLines(), expected);
}

}  // namespace
