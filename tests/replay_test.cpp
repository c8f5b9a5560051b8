// SPDX-License-Identifier: MIT
// fieldlines-replay end to end: refused options and script lines, the exit
// statuses, the log and the snapshot written on every end, the failure paths.
#include <gtest/gtest.h>

#include "numbers/extended.h"
#include "platform/headless/backend.h"
#include "programs/replay.h"
#include "tests/replay_harness.h"
#include "tests/runtime_error_text.h"

namespace {

// Title screen confirmed, the editor left through the menu button, item 4 picked.
const char* const LeaveThroughTheMenu =
    "key enter\n"
    "mouse 0 0 0\n"
    "mouse 600 340 1\n"
    "mouse 300 185 1\n"
    "mouse 300 185 0\n";

// Plays scripts through the runner by way of RunReplay, which takes the script text, optional
// program arguments and ReplayOptions, and checks the ReplayResult it returns: exit status, the
// two output streams, log lines and snapshot. A refusal gives status 2 and no log, a script that
// runs out gives 3, and otherwise the status is the program's own exit code, repeated in the log's
// last entry. LeaveThroughTheMenu takes the program to a normal end with status 0, so a test that
// adds one bad option or limit to it can blame a different status on that addition. Contains looks
// for a part of a message, which leaves the text around it free.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Replay, BadScriptLinesAreRefusedBeforeAnythingRuns) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"key foo", "unknown key name 'foo'"},
      {"click 1 1", "unknown word 'click'"},
      {"mouse 700 1 1", "x 700 out of range 0..639"},
      {"mouse 1 1 one", "malformed buttons 'one'"},
      {"key 300", "key code 300 out of range 0..255"},
      {"type \xFF", "invalid UTF-8 in text"},
      {"type ∑", "character '∑' (U+2211) has no code page 866 byte"},
  };
  for (const Case& c : cases) {
    const std::string script = std::string("# line 1\n\nkey enter\nmouse 0 0 0\n\n\n") + c.line + "\n";
    const ReplayResult r = RunReplay(script);
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_TRUE(Contains(r.err, r.scriptPath + ":7: " + c.message)) << r.err;
    EXPECT_TRUE(r.log.empty()) << "nothing ran: " << c.line;
    EXPECT_FALSE(r.hasSnapshot);
    EXPECT_EQ(r.out, "");
  }
}

// For bug reports: which extended arithmetic this build computes with.
TEST(Replay, VersionNamesTheExtendedArithmetic) {
  ReplayOptions options;
  // With script, snapshot and log switched off, --version has to do its work and give status 0
  // without them.
  options.useScript = options.snapshot = options.log = false;
  options.rawOptions = {"--version"};
  const ReplayResult r = RunReplay("", {}, options);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Contains(r.out, "fieldlines-replay ")) << r.out;
  // The expected name comes from the ExtendedArithmetic constant, so the test holds for whichever
  // arithmetic the build uses.
  EXPECT_TRUE(Contains(r.out, std::string("(") + ExtendedArithmetic + " extended arithmetic)")) << r.out;
}

TEST(Replay, BadOptionsAreRefused) {
  struct Case {
    std::vector<std::string> options;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--heap-limit", "lots"}, "--heap-limit needs a number of bytes, not 'lots'"},
      {{"--script", "/nonexistent/dir/script.txt"}, "cannot read script '/nonexistent/dir/script.txt'"},
      {{"--snapshot", "/nonexistent/dir/a.png"}, "cannot write snapshot '/nonexistent/dir/a.png'"},
      {{"--log", "/nonexistent/dir/a.log"}, "cannot write log '/nonexistent/dir/a.log'"},
  };
  for (const Case& c : cases) {
    ReplayOptions options;
    options.rawOptions = c.options;
    // The script is one that ends with status 0 by itself, so the 2 comes from the option alone.
    // Output paths that cannot be written are refused the same way as unknown options, not
    // reported after a finished run.
    const ReplayResult r = RunReplay(LeaveThroughTheMenu, {}, options);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    EXPECT_TRUE(r.log.empty());
  }
}

// The four Cyrillic letters have code page 866 bytes and the check mark has none, so the message
// has to name that one character and not the whole password.
TEST(Replay, APasswordCodePage866CannotHoldIsRefused) {
  const ReplayResult r = RunReplay(LeaveThroughTheMenu, {"ключ✓"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, "'✓' (U+2713)")) << r.err;
  EXPECT_TRUE(r.log.empty());
  // A Cyrillic password is fine.
  EXPECT_EQ(RunReplay(LeaveThroughTheMenu, {"ключ"}).status, 0);
}

TEST(Replay, TheProgramsOwnEndGivesItsCode) {
  const ReplayResult r = RunReplay(LeaveThroughTheMenu);
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.log.empty());
  EXPECT_EQ(r.log.front(), "InitGraph 9 1");
  EXPECT_EQ(r.log.back(), "Exit 0");
  const int close = r.FindLog("CloseGraph");
  // The position is both the start of the next search and the value compared with, so a missing
  // CloseGraph has to stop the test here.
  ASSERT_GE(close, 0);
  // The search starts at CloseGraph, so a ClearText from earlier in the run does not count.
  EXPECT_GT(r.FindLog("ClearText", close), close);
  EXPECT_EQ(r.CountLog("ReadLine"), 1);
  EXPECT_TRUE(r.hasSnapshot) << "the last graphics screen after CloseGraph";
  EXPECT_GT(r.CountColor(9), 0) << "the credits frame is still there";
}

TEST(Replay, AUsedUpScriptEndsWith3AfterWritingSnapshotAndLog) {
  // The three scripts run out at different points: at once, after the title is confirmed, and
  // after some mouse samples. An empty script is therefore a valid one that ends with 3, not a
  // refused one.
  for (const char* script : {"", "key enter\n", "key enter\nmouse 0 0 0\nmouse 100 100 0\n"}) {
    const ReplayResult r = RunReplay(script);
    EXPECT_EQ(r.status, 3) << script << r.err;
    ASSERT_FALSE(r.log.empty());
    EXPECT_EQ(r.log.front(), "InitGraph 9 1");
    // Status 3 comes from the runner. An Exit entry would mean that the program had ended itself,
    // as in the tests that expect one as the last line.
    EXPECT_EQ(r.CountLog("Exit"), 0) << "the program did not end by itself";
    EXPECT_TRUE(r.hasSnapshot);
  }
  // Used up at the title screen: the picture is the title screen's.
  EXPECT_EQ(RunReplay("type ab\n").Pixel(639, 349), 9) << "the outer ring of the credits frame";
}

TEST(Replay, AnOptionWithoutItsValueIsRefused) {
  for (const char* option : {"--script", "--snapshot", "--log", "--heap-limit"}) {
    // ReplayMain takes mutable char pointers, so the literals are copied into strings that outlive
    // the call. The count of 2 leaves the option last, with nothing behind it to take as its
    // value.
    std::string program = "fieldlines-replay", name = option;
    char* argv[] = {program.data(), name.data(), nullptr};
    ::testing::internal::CaptureStderr();
    // EXPECT and not ASSERT: a failure must not return from the test before the captured stderr
    // has been fetched.
    EXPECT_EQ(ReplayMain(2, argv), 2) << option;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Contains(err, "option " + name + " needs a value")) << err;
  }
}

TEST(Replay, WithoutGraphicsTheFirstDrawingEndsWith1) {
  ReplayOptions options;
  options.noGraphics = true;
  const ReplayResult r = RunReplay(LeaveThroughTheMenu, {}, options);
  EXPECT_EQ(r.status, 1);
  // The message is expected in the program's output, not in stderr, where the runner's own
  // refusals go.
  EXPECT_EQ(r.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
  ASSERT_FALSE(r.log.empty());
  EXPECT_EQ(r.log.back(), "Exit 1");
}

TEST(Replay, BreakAtTheTitleScreenEndsWith255) {
  // The break comes while a typed line is still unfinished. The Enter after it must have no
  // effect, which the log shows by ending in the Exit entry.
  const ReplayResult r = RunReplay("type abc\nbreak\nkey enter\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "^C\n");
  ASSERT_FALSE(r.log.empty());
  EXPECT_EQ(r.log.back(), "Exit 255");
  EXPECT_TRUE(r.hasSnapshot);
}

TEST(Replay, AnExhaustedHeapAtThePopUpIsRuntimeError203) {
  ReplayOptions options;
  options.heapLimit = 100;  // far less than the menu's saved rectangle
  const ReplayResult r = RunReplay(LeaveThroughTheMenu, {}, options);
  EXPECT_EQ(r.status, 203);
  // The address in the message is checked for its form only, four hexadecimal digits on each side
  // of a colon, so the test does not depend on its value.
  EXPECT_TRUE(IsRuntimeError203(r.out)) << r.out;
  EXPECT_EQ(r.log.back(), "Exit 203");
  EXPECT_TRUE(r.hasSnapshot);
  // With room enough the same run ends normally.
  options.heapLimit = 65535;
  EXPECT_EQ(RunReplay(LeaveThroughTheMenu, {}, options).status, 0);
}

TEST(Replay, ReadLineEchoesInLightGreyAtTheTopLeftAndBackspaceTakesOneBack) {
  // Two characters stay, the third is taken back; the line is not logged key by key.
  const ReplayResult r = RunReplay("type WW\nkey 77\nkey backspace\n");
  EXPECT_EQ(r.status, 3);
  ASSERT_TRUE(r.hasSnapshot);
  // The checked cells are 8 pixels wide and 14 high: columns 0 to 7, 8 to 15 and 16 to 23. Code 77
  // is the letter M, so the third cell would hold light grey pixels if the backspace had not
  // cleared it.
  EXPECT_GT(r.CountColor(7, 0, 0, 7, 13), 0) << "first cell";
  EXPECT_GT(r.CountColor(7, 8, 0, 15, 13), 0) << "second cell";
  EXPECT_EQ(r.CountColor(7, 16, 0, 23, 13), 0) << "the cell taken back";
  EXPECT_EQ(r.CountLog("ReadKey"), 0);
  // No Enter is in the script, so the run ends inside ReadLine and nothing can follow it in the
  // log.
  EXPECT_EQ(r.log.back(), "ReadLine");
}

TEST(Replay, SnapshotLinesWriteTheScreenAsItIsThen) {
  const std::string dir = ::testing::TempDir();
  const std::string early = dir + "/replay_early.png";
  // A picture left by an earlier run would let the test pass without anything being written.
  std::remove(early.c_str());
  const ReplayResult r = RunReplay("snapshot " + early + "\nkey enter\n");
  EXPECT_EQ(r.status, 3);
  std::vector<uint8_t> pixels;
  std::string error;
  // The vector may be empty after a failed read, so the test must stop before pixels[0] is used.
  ASSERT_TRUE(ReadSnapshotPng(early, pixels, error)) << error;
  // Taken while the title screen waited for Enter: the frame is there already.
  EXPECT_EQ(pixels[0], 9);
  std::remove(early.c_str());
}

}  // namespace
