// SPDX-License-Identifier: MIT
// The console services: the keyboard buffer, Ctrl-Break, tones and delays, heap
// blocks and the end of the program.
#include <gtest/gtest.h>


#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "tests/platform_fixture.h"
#include "tests/runtime_error_text.h"

namespace {

using ConsoleTest = PlatformTest;

// Three pushes take four reads, because the extended key queues two bytes: 0, then its scan code
// 72. The log gets a line for each byte read, not for each key.
TEST_F(ConsoleTest, KeysComeInTheOrderTypedAndKeysWithoutACharacterGiveZeroThenTheScanCode) {
  KeyBufferPush('a');
  KeyBufferPushExtended(72);
  KeyBufferPush('b');
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 72);
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_TRUE(KeyBufferEmpty());
  const std::vector<std::string> expected = {"ReadKey 97", "ReadKey 0", "ReadKey 72", "ReadKey 98"};
  EXPECT_EQ(CallLogLines(), expected);
}

TEST_F(ConsoleTest, ScriptedKeysNamesAndText) {
  Script("key 65\nkey up\nkey f10\nkey enter\ntype Ёж 1\nkey del\n");
  // The cursor, function and delete keys give two bytes each, the others one. Each Cyrillic letter
  // of the UTF-8 script arrives as a single code page 866 byte: Ё is 0xF0 and ж is 0xA6.
  const int expected[] = {65, 0, 72, 0, 68, 13, 0xF0, 0xA6, ' ', '1', 0, 83};
  for (int byte : expected) EXPECT_EQ(ReadKey(), byte);
  // The twelve bytes above use up the script, so one more read ends the program instead of
  // waiting.
  EXPECT_EQ(ExitCodeOf([] { ReadKey(); }), ScriptExhaustedStatus);
}

TEST_F(ConsoleTest, KeysTypedEarlierWaitInTheBuffer) {
  // One key line queues all its bytes at once; the read takes them one by one.
  Script("type ab\nkey 99\n");
  EXPECT_EQ(ReadKey(), 'a');
  // The first read consumed the whole type line. Only "key 99" is left in the script, while 'b'
  // already waits in the buffer.
  EXPECT_EQ(HeadlessEventsLeft(), 1u);
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_EQ(ReadKey(), 'c');
}

TEST_F(ConsoleTest, BreakAtAKeyReadWritesCaretCAndEndsWith255) {
  Script("key 65\nbreak\nkey 66\n");
  EXPECT_EQ(ReadKey(), 65);
  EXPECT_EQ(ExitCodeOf([] { ReadKey(); }), 255);
  EXPECT_EQ(TextScreenOutput(), "^C\n");
  // Stops the test on an empty log, since back() on an empty vector is undefined.
  ASSERT_FALSE(CallLogLines().empty());
  EXPECT_EQ(CallLogLines().back(), "Exit 255");
}

TEST_F(ConsoleTest, BreakComesBeforeKeysAlreadyInTheBuffer) {
  KeyBufferPush('x');
  SignalBreak();
  EXPECT_EQ(ExitCodeOf([] { ReadKey(); }), 255);
}

TEST_F(ConsoleTest, BreakDuringReadLineEndsTheProgramToo) {
  Script("type abc\nbreak\n");
  EXPECT_EQ(ExitCodeOf([] { ReadLine(); }), 255);
  EXPECT_EQ(TextScreenOutput(), "^C\n");
}

TEST_F(ConsoleTest, ReadLineReadsUpToEnterAndLeavesTheRest) {
  // The left arrow falls inside the line, so ReadLine consumes its bytes too; only key 50, the '2'
  // after Enter, is left for ReadKey.
  Script("type secret\nkey left\nkey enter\nkey 50\n");
  ReadLine();
  EXPECT_EQ(ReadKey(), '2');
  const std::vector<std::string> expected = {"ReadLine", "ReadKey 50"};
  EXPECT_EQ(CallLogLines(), expected) << "the keys of the line are not logged one by one";
}

class ReadLineEchoTest : public GraphicsPlatformTest {
 protected:
  // Whether the cell (column, row) shows exactly the console glyph of byte in light grey.
  static bool CellShows(int column, int row, uint8_t byte) {
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Bit 7 of a font row is the cell's leftmost pixel, so x = 0 tests bit 7 and x = 7 tests
        // bit 0. Cell (1, 0) covers x 8 to 15 and y 0 to 13 of the screen.
        const bool ink = (Font8x14[byte][y] >> (7 - x)) & 1;
        // Paper pixels must match as well as ink, so leftovers of an erased character fail the
        // check.
        if (Screen[14 * row + y][8 * column + x] != (ink ? 7 : 0)) return false;
      }
    }
    return true;
  }
};

TEST_F(ReadLineEchoTest, PrintableKeysAreEchoedFromTheTopLeftAndBackspaceTakesOneBack) {
  Script("type AB\nkey 88\nkey backspace\nkey up\nkey 9\nkey enter\n");
  ReadLine();
  // Counts lit pixels without consulting the font: CellShows alone would also pass on a blank
  // screen if the glyph were blank.
  int ink = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) ink += Screen[y][x] == 7;
  }
  EXPECT_GT(ink, 10) << "the A shows in light grey";
  EXPECT_TRUE(CellShows(0, 0, 'A'));
  EXPECT_TRUE(CellShows(1, 0, 'B'));
  EXPECT_TRUE(CellShows(2, 0, ' ')) << "the X was taken back; the arrow and the tab show nothing";
  EXPECT_TRUE(CellShows(3, 0, ' '));
  const std::vector<std::string> expected = {"ReadLine"};
  EXPECT_EQ(CallLogLines(), expected) << "the echo is not a call of the program";
}

TEST_F(ReadLineEchoTest, BackspaceStopsAtTheStartOfTheLineAndTheNextLineGoesBelow) {
  // The first and third backspaces find nothing to erase. If either moved the cursor before the
  // line's start, the 1 would miss cell (0, 0).
  Script("key backspace\ntype Ж\nkey backspace\nkey backspace\ntype 1\nkey enter\ntype 2\nkey enter\n");
  ReadLine();
  ReadLine();
  EXPECT_TRUE(CellShows(0, 0, '1'));
  EXPECT_TRUE(CellShows(1, 0, ' '));
  EXPECT_TRUE(CellShows(0, 1, '2')) << "Enter moved the cursor to the next line";
  ClearText();
  Script("type 3\nkey enter\n");
  ReadLine();
  EXPECT_TRUE(CellShows(0, 0, '3')) << "the text screen was cleared: the cursor is home";
}

// The log records what the program asked for, the headless tone what would sound, so the two
// differ for 18 and 5 Hz.
TEST_F(ConsoleTest, TonesAtOrBelow18HzAreLoggedButNotSounded) {
  Tone(18);
  EXPECT_EQ(HeadlessToneHz(), 0);
  Tone(440);
  EXPECT_EQ(HeadlessToneHz(), 440);
  Tone(5);
  EXPECT_EQ(HeadlessToneHz(), 440) << "an ignored tone leaves the one sounding";
  Silence();
  EXPECT_EQ(HeadlessToneHz(), 0);
  Delay(250);
  Delay(0);
  EXPECT_EQ(HeadlessDelayTotal(), 250);
  const std::vector<std::string> expected = {"Tone 18", "Tone 440", "Tone 5", "Silence",
                                             "Delay 250", "Delay 0"};
  EXPECT_EQ(CallLogLines(), expected);
}

TEST_F(ConsoleTest, AnExhaustedHeapIsRuntimeError203) {
  SetHeapLimit(100);
  void* a = GetMem(60);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(HeapInUse(), 60);
  // 60 bytes are taken, so 41 more would make 101, one over the limit.
  EXPECT_EQ(ExitCodeOf([] { GetMem(41); }), 203);
  EXPECT_TRUE(IsRuntimeError203(TextScreenOutput())) << TextScreenOutput();
  EXPECT_EQ(CallLogLines().back(), "Exit 203");
  FreeMem(a, 60);
  // Zero here also shows that the refused 41 bytes were not counted as in use.
  EXPECT_EQ(HeapInUse(), 0);
  void* b = GetMem(100);  // exactly the limit fits
  ASSERT_NE(b, nullptr);
  FreeMem(b, 100);
}

TEST_F(ConsoleTest, EndProgramLogsTheExitAndThrows) {
  EXPECT_EQ(ExitCodeOf([] { EndProgram(7); }), 7);
  const std::vector<std::string> expected = {"Exit 7"};
  EXPECT_EQ(CallLogLines(), expected);
}

TEST_F(ConsoleTest, ArgumentsAreAtMost255Characters) {
  SetCommandLine({std::string(300, 'x'), "y"});
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(1), std::string(255, 'x'));
  EXPECT_EQ(ParamStr(2), "y");
  EXPECT_EQ(ParamStr(3), "");
}

TEST_F(ConsoleTest, LoggingOffRecordsNothing) {
  CallLogStop();
  // Cleared after the stop, so that lines logged earlier cannot fail the check below.
  CallLogClear();
  Tone(500);
  EXPECT_TRUE(CallLogLines().empty());
}

}  // namespace

namespace {

TEST(CallLog, TheRunnersLogGoesToTheFileOnlyAndLongLinesStayWhole) {
  const std::string path = ::testing::TempDir() + "/call_log_test.log";
  // This test has no fixture, so it drops lines kept by earlier tests itself; the check for an
  // empty log below depends on it.
  CallLogClear();
  ASSERT_TRUE(CallLogStartFileOnly(path.c_str()));
  // Long enough to show up a fixed-size line buffer: the whole text must come back from the file,
  // closing quote included.
  const std::string longText(2000, 'x');
  LogCall("Line %d %d %d %d", 1, 2, 3, 4);
  LogCall("OutTextXY %d %d \"%s\"", 5, 6, longText.c_str());
  CallLogStop();
  EXPECT_TRUE(CallLogLines().empty()) << "nothing kept in memory";
  std::FILE* file = std::fopen(path.c_str(), "r");
  ASSERT_NE(file, nullptr);
  std::string text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  std::remove(path.c_str());
  EXPECT_EQ(text, "Line 1 2 3 4\nOutTextXY 5 6 \"" + longText + "\"\n");
  // Logging was stopped above, so this also checks that a failed start does not switch it on.
  EXPECT_FALSE(CallLogStartFileOnly("/nonexistent/dir/x.log"));
  EXPECT_FALSE(CallLogEnabled());
}

}  // namespace
