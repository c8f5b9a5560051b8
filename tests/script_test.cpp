// SPDX-License-Identifier: MIT
// The runner's script format: every good line as events, every bad line refused
// with the file and the line.
#include <gtest/gtest.h>

#include "platform/headless/backend.h"

namespace {

// Gives script texts to ParseScript without running the program, and compares either the events it
// produces or its exact error message. Refused texts go through ErrorOf, which expects the parse
// to fail and hands back the message; accepted ones are compared event by event. The last test
// uses HeadlessLoadScript instead, which keeps the loaded script in state shared by the whole
// process, so it calls ResetHeadless before and after.
std::string ErrorOf(const std::string& text) {
  std::vector<ScriptEvent> events;
  std::string error;
  EXPECT_FALSE(ParseScript(text, "s.txt", events, error)) << text;
  return error;
}

TEST(Script, BadLinesAreRefusedWithFileAndLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The rows separate a malformed number from one out of range. '-1' is read as a number and then
  // fails the range, while '+1', '0x10', '1x' and a lone '-' are not accepted as numbers at all.
  // Words and key names are case-sensitive. The last two rows differ in the same way: a character
  // cut off after its first byte is invalid UTF-8, whereas the euro sign is valid but has no byte
  // to be typed as.
  const Case cases[] = {
      {"jump 1 2", "unknown word 'jump'"},
      {"Mouse 1 2 0", "unknown word 'Mouse'"},
      {"mouse 640 0 0", "x 640 out of range 0..639"},
      {"mouse -1 0 0", "x -1 out of range 0..639"},
      {"mouse 0 350 0", "y 350 out of range 0..349"},
      {"mouse 0 0 8", "buttons 8 out of range 0..7"},
      {"mouse 1 2", "expected 'mouse X Y BUTTONS'"},
      {"mouse 1 2 3 4", "expected 'mouse X Y BUTTONS'"},
      {"mouse 1x 2 0", "malformed x '1x'"},
      {"mouse 1 0x10 0", "malformed y '0x10'"},
      {"mouse 1 2 +1", "malformed buttons '+1'"},
      {"key 256", "key code 256 out of range 0..255"},
      {"key -", "malformed key code '-'"},
      {"key 1.5", "malformed key code '1.5'"},
      {"key foo", "unknown key name 'foo'"},
      {"key Enter", "unknown key name 'Enter'"},
      {"key f11", "unknown key name 'f11'"},
      {"key", "expected 'key CODE' or 'key NAME'"},
      {"key a b", "expected 'key CODE' or 'key NAME'"},
      {"break now", "expected 'break'"},
      {"snapshot", "expected 'snapshot FILE.png'"},
      {"save-setup", "expected 'save-setup FILE'"},
      {"open-setup a b", "expected 'open-setup FILE'"},
      {"type \xD0\x9F\xD0", "invalid UTF-8 in text"},
      {"type price €", "character '€' (U+20AC) has no code page 866 byte"},
  };
  for (const Case& c : cases) {
    // Comments and blank lines count as lines: the bad one is line 4.
    const std::string text = std::string("# a comment\n\nmouse 0 0 0\n") + c.line + "\nkey 1\n";
    // The whole message is compared. The good line after the bad one must neither add to it nor
    // change the line number.
    EXPECT_EQ(ErrorOf(text), std::string("s.txt:4: ") + c.message) << c.line;
  }
}

TEST(Script, GoodLines) {
  const std::string text =
      "# comment\n"
      "   \n"
      "mouse 639 349 7\r\n"
      "  key 0\n"
      "key esc\n"
      "key pgdn\n"
      "type  Да!\n"
      "type\n"
      "break\n"
      "snapshot out/a.png\n"
      "save-setup out/a.fieldlines\n"
      "open-setup in.fieldlines\n";
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript(text, "s.txt", events, error)) << error;
  // Of the twelve lines, the comment, the blank one and the bare 'type' give no event, which
  // leaves nine. The test stops on another count because the checks below index the events
  // directly.
  ASSERT_EQ(events.size(), 9u) << "an empty type line types nothing";
  EXPECT_EQ(events[0].kind, ScriptEvent::MouseLine);
  EXPECT_EQ(events[0].line, 3);
  EXPECT_EQ(events[0].sample.x, 639);
  EXPECT_EQ(events[0].sample.y, 349);
  // This line ends in CRLF. If the carriage return were kept, the last field would be '7' and a
  // stray character, and the line would be refused as malformed.
  EXPECT_EQ(events[0].sample.buttons, 7);
  EXPECT_EQ(events[1].bytes, (std::vector<uint8_t>{0}));
  EXPECT_EQ(events[2].bytes, (std::vector<uint8_t>{27}));
  // A key without a character of its own gives two bytes, a zero and then its code. 'key 0' above
  // gives the single zero byte and nothing after it.
  EXPECT_EQ(events[3].bytes, (std::vector<uint8_t>{0, 81}));
  // The text is the rest of the line after one space: the second space is typed.
  EXPECT_EQ(events[4].bytes, (std::vector<uint8_t>{' ', 0x84, 0xA0, '!'}));
  EXPECT_EQ(events[5].kind, ScriptEvent::BreakLine);
  EXPECT_EQ(events[6].kind, ScriptEvent::SnapshotLine);
  EXPECT_EQ(events[6].path, "out/a.png");
  EXPECT_EQ(events[6].line, 10);
  EXPECT_EQ(events[7].kind, ScriptEvent::SaveSetupLine);
  EXPECT_EQ(events[7].path, "out/a.fieldlines");
  EXPECT_EQ(events[8].kind, ScriptEvent::OpenSetupLine);
  EXPECT_EQ(events[8].path, "in.fieldlines");
}

TEST(Script, EveryKeyName) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Function keys count up from 59, so f5 is 59 + 4 = 63 and f10 is 59 + 9 = 68. The row '255' is
  // the highest code that can be given as a number.
  const Case cases[] = {
      {"enter", {13}},   {"esc", {27}},     {"backspace", {8}}, {"tab", {9}},
      {"space", {32}},   {"up", {0, 72}},   {"down", {0, 80}},  {"left", {0, 75}},
      {"right", {0, 77}}, {"home", {0, 71}}, {"end", {0, 79}},   {"pgup", {0, 73}},
      {"pgdn", {0, 81}}, {"ins", {0, 82}},  {"del", {0, 83}},   {"f1", {0, 59}},
      {"f5", {0, 63}},   {"f10", {0, 68}},  {"255", {255}},
  };
  for (const Case& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    // The text has no line break at its end, so this also shows that an unfinished last line is
    // still read.
    ASSERT_TRUE(ParseScript(std::string("key ") + c.name, "s.txt", events, error)) << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].bytes, c.bytes) << c.name;
  }
}

TEST(Script, ARefusedScriptLeavesTheLoadedOneAlone) {
  ResetHeadless();
  std::string error;
  ASSERT_TRUE(HeadlessLoadScript("mouse 1 1 0\nmouse 2 2 0\n", "a.txt", error));
  // The first line of this script is good. Replacing the loaded events line by line would leave
  // one event and appending would leave three; two means that the refused script was dropped
  // whole.
  EXPECT_FALSE(HeadlessLoadScript("mouse 1 1 0\nbogus\n", "b.txt", error));
  EXPECT_EQ(error, "b.txt:2: unknown word 'bogus'");
  EXPECT_EQ(HeadlessEventsLeft(), 2u);
  ResetHeadless();
}

}  // namespace
