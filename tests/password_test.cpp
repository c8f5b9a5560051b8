// SPDX-License-Identifier: MIT
// The password prompt that guards the drawing modes, through scripted sessions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app_session.h"

using namespace session;

namespace {

// One charge placed, the menu up, field-line mode picked: the prompt reads next.
const std::string ToFieldLines = Start + PlaceCharge(10, 10, 1) + MenuButton + Pick(2);
const std::string Again = MenuButton + Pick(2);
// A sample without a button after typing: the fan waits for one at its end.
const std::string Released = Mouse(320, 250, 0);

std::string Asterisk(int x) { return "OutTextXY " + std::to_string(x) + " 167 \"*\""; }

std::vector<std::string> Siren() {
  std::vector<std::string> calls;
  for (int f = 100; f <= 300; ++f) calls.insert(calls.end(), {"Tone " + std::to_string(f), "Delay 15"});
  for (int f = 300; f >= 100; --f) calls.insert(calls.end(), {"Tone " + std::to_string(f), "Delay 15"});
  calls.push_back("Silence");
  return calls;
}

// The key codes that the prompts read, in order.
std::vector<int> KeysRead(const Session& run) {
  std::vector<int> keys;
  for (const std::string& line : run.log) {
    if (StartsWith(line, "ReadKey ")) keys.push_back(std::stoi(line.substr(8)));
  }
  return keys;
}

TEST(PasswordPrompt, WithoutAPasswordTheModeOpensAtOnce) {
  // A key waits in the buffer; nothing reads it.
  const Session run = Play(Start + PlaceCharge(10, 10, 1) + "type x\n" + MenuButton + Pick(2));
  ASSERT_EQ(run.status, 3);
  EXPECT_EQ(Find(run.log, PromptSave), None);
  EXPECT_EQ(CountPrefix(run.log, "ReadKey"), 0);
  const std::size_t restore = Find(run.log, MenuRestore);
  ASSERT_NE(restore, None);
  EXPECT_EQ(Slice(run.log, restore + 1, 3),
            (std::vector<std::string>{"MouseShow", "MouseHide", "ClearDevice"}));
}

TEST(PasswordPrompt, PopUpIsSavedThenDrawnInTheHeaderStyle) {
  const Session run = Play(ToFieldLines, {"abc"});
  ASSERT_EQ(run.status, 3);  // waiting for the first key
  const std::vector<std::string> expected = {
      "MouseHide",          PromptSave,
      "SetFillStyle 1 0",   "Bar 160 170 500 195",
      "SetFillStyle 1 7",   "Bar 150 165 490 185",
      "SetColor 4",         "OutTextXY 153 167 \"Пароль: \"",
      "OutTextXY 154 167 \"Пароль: \""};
  const std::size_t at = FindSequence(run.log, expected);
  ASSERT_NE(at, None);
  EXPECT_EQ(at + expected.size(), run.log.size());

  struct Case {
    int x, y, colour;
  } cases[] = {
      {150, 165, 7}, {490, 165, 7}, {150, 185, 7}, {490, 185, 7},  // the box
      {491, 170, 0}, {500, 170, 0}, {500, 195, 0}, {160, 195, 0},  // its shadow
      {491, 169, 0}, {160, 186, 0}, {159, 190, 0}, {501, 180, 7},  // beside them: the grid
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run.Pixel(c.x, c.y), c.colour) << "at (" << c.x << ", " << c.y << ")";
  }
  const Box label = BoundsOf(run, 4);
  ASSERT_FALSE(label.Empty());
  EXPECT_GE(label.left, 153);
  EXPECT_GE(label.top, 167);
  EXPECT_LE(label.right, 234);
  EXPECT_LE(label.bottom, 185);
}

TEST(PasswordPrompt, EachKeyIsComparedWithTheNextByte) {
  struct Case {
    const char* name;
    std::string password;
    std::string keys;
    int asterisks;
    bool granted;
    std::vector<int> read;
  } cases[] = {
      {"typed right", "abc", "type abc\n", 3, true, {97, 98, 99}},
      {"wrong last key", "abc", "type abx\n", 2, false, {97, 98, 120}},
      {"wrong case", "Abc", "type abc\n", 0, false, {97}},
      {"wrong case later", "aBc", "type abc\n", 1, false, {97, 98}},
      {"wrong first key", "abc", "type xbc\n", 0, false, {120}},
      {"enter before the end", "abc", "type ab\nkey enter\n", 2, false, {97, 98, 13}},
      {"enter first", "abc", "key enter\n", 0, false, {13}},
      {"space", "abc", "key space\n", 0, false, {32}},
      {"backspace is just a key", "abc", "type a\nkey backspace\n", 1, false, {97, 8}},
      {"an arrow reads as 0", "abc", "key up\n", 0, false, {0}},
      {"cyrillic", "пароль", "type пароль\n", 6, true, {175, 160, 224, 174, 171, 236}},
      {"one character", "z", "type z\n", 1, true, {122}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Session run = Play(ToFieldLines + c.keys + Released, {c.password});
    ASSERT_EQ(run.status, 3);
    EXPECT_EQ(KeysRead(run), c.read);

    std::vector<std::string> stars;
    for (int i = 1; i <= c.asterisks; ++i) {
      stars.push_back(Asterisk(12 * i + 223));
      stars.push_back(Asterisk(12 * i + 224));
    }
    std::vector<std::string> drawn;
    for (const std::string& line : run.log) {
      if (StartsWith(line, "OutTextXY ") && line.find("\"*\"") != std::string::npos) drawn.push_back(line);
    }
    EXPECT_EQ(drawn, stars);

    const std::size_t restore = Find(run.log, PromptRestore);
    ASSERT_NE(restore, None);
    EXPECT_EQ(run.log[restore + 1], "MouseShow");
    if (c.granted) {
      // Granted on the last key, at once: no siren, no further key.
      EXPECT_EQ(run.log[restore - 1], stars.back());
      EXPECT_EQ(Slice(run.log, restore + 2, 2), (std::vector<std::string>{"MouseHide", "ClearDevice"}));
      EXPECT_EQ(CountPrefix(run.log, "Tone "), 0);
    } else {
      const std::vector<std::string> siren = Siren();
      EXPECT_EQ(Slice(run.log, restore - siren.size(), siren.size()), siren);
      EXPECT_EQ(Slice(run.log, restore + 2, 2), (std::vector<std::string>{"MouseHide", MenuSave}));
    }
  }
}

TEST(PasswordPrompt, TheSirenIs402StepsOf15MillisecondsThenSilence) {
  const Session run = Play(ToFieldLines + "type q\n", {"abc"});
  EXPECT_EQ(CountPrefix(run.log, "Tone "), 402);
  EXPECT_EQ(Count(run.log, "Delay 15"), 402);
  EXPECT_EQ(Count(run.log, "Tone 300"), 2);
  EXPECT_EQ(Count(run.log, "Silence"), 1);
  const std::vector<std::string> siren = Siren();
  const std::size_t at = FindSequence(run.log, siren);
  ASSERT_NE(at, None);
  EXPECT_EQ(run.log[at - 1], "ReadKey 113");
}

TEST(PasswordPrompt, AGrantedPasswordIsAskedAgainAtTheNextEntry) {
  const Session run = Play(ToFieldLines + "type abc\n" + Released + Again + "type abc\n", {"abc"});
  EXPECT_EQ(Count(run.log, PromptSave), 2);
  EXPECT_EQ(KeysRead(run), (std::vector<int>{97, 98, 99, 97, 98, 99}));
}

TEST(PasswordPrompt, EnterAfterTheLastKeyStaysForTheNextPrompt) {
  const Session run = Play(ToFieldLines + "type abc\nkey enter\n" + Released + Again, {"abc"});
  ASSERT_EQ(run.status, 3);
  EXPECT_EQ(KeysRead(run), (std::vector<int>{97, 98, 99, 13}));
  EXPECT_EQ(CountPrefix(run.log, "Tone "), 402);
}

TEST(PasswordPrompt, AnArrowRefusesAndItsScanCodeRefusesTheNextPrompt) {
  const Session run = Play(ToFieldLines + "key up\n" + Pick(2) + Pick(2) + "type abc\n", {"abc"});
  ASSERT_EQ(run.status, 3);
  EXPECT_EQ(KeysRead(run), (std::vector<int>{0, 72, 97, 98, 99}));
  EXPECT_EQ(CountPrefix(run.log, "Tone "), 2 * 402);
  EXPECT_EQ(Count(run.log, "ClearDevice"), 2);  // the editor's, then the granted mode's
}

TEST(PasswordPrompt, KeysTypedEarlierWaitInTheBuffer) {
  // Typed in the editor, read by the prompt.
  const Session run = Play(Start + PlaceCharge(10, 10, 1) + "type abc\n" + MenuButton + Pick(2), {"abc"});
  EXPECT_EQ(KeysRead(run), (std::vector<int>{97, 98, 99}));
  EXPECT_EQ(CountPrefix(run.log, "Tone "), 0);
}

TEST(PasswordPrompt, TheEmptyTableAsksNoPassword) {
  const Session run = Play(Start + MenuButton + Pick(2) + Pick(3) + "type abc\n", {"abc"});
  ASSERT_EQ(run.status, 3);
  EXPECT_EQ(Find(run.log, PromptSave), None);
  EXPECT_EQ(CountPrefix(run.log, "ReadKey"), 0);
  EXPECT_EQ(Count(run.log, MenuSave), 3);
}

TEST(PasswordPrompt, TheRectangleIsRestoredExactlyOverAPicture) {
  // The prompt opens over the picture of a drawing mode entered again; refused
  // with two asterisks up, then granted, the picture must be what it was.
  const std::string picture = ToFieldLines + "type abc\n" + Released + Click(300, 100, 1);
  const Session before = Play(picture, {"abc"});
  const Session after = Play(picture + Again + "type abx\n" + Pick(2) + "type abc\n", {"abc"});
  ASSERT_EQ(before.status, 3);
  ASSERT_EQ(after.status, 3);
  EXPECT_EQ(Count(after.log, PromptRestore), 3);
  ASSERT_TRUE(before.hasSnapshot && after.hasSnapshot);
  EXPECT_EQ(before.pixels, after.pixels);
}

TEST(PasswordPrompt, AsterisksFollowTheFormulaPastTheBox) {
  const std::string password(25, 'a');
  const std::string keys = "type " + password + "\n";
  // Entered twice: the second prompt opens over a kept picture.
  const Session run = Play(ToFieldLines + keys + Released + MenuButton + Pick(3) + keys, {password});
  ASSERT_EQ(run.status, 3);
  EXPECT_EQ(Count(run.log, Asterisk(487)), 2);  // the 22nd, inside the box
  EXPECT_EQ(Count(run.log, Asterisk(511)), 2);  // the 24th, past the saved rectangle
  EXPECT_EQ(Count(run.log, Asterisk(524)), 2);  // the 25th's second copy
  // Inside the saved rectangle everything is restored; past it the asterisks stay.
  EXPECT_EQ(CountColour(run, 4, 150, 165, 505, 200), 0);
  EXPECT_GT(CountColour(run, 4, 506, 165, 560, 200), 0);
}

TEST(PasswordPrompt, CtrlBreakAtThePromptEndsTheProgramWith255) {
  const Session run = Play(ToFieldLines + "type ab\nbreak\n", {"abc"});
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "^C\n");
  ASSERT_FALSE(run.log.empty());
  EXPECT_EQ(run.log.back(), "Exit 255");
  // Two keys matched, then the break: nothing more drawn, no siren, the prompt stays.
  EXPECT_EQ(KeysRead(run), (std::vector<int>{'a', 'b'}));
  EXPECT_EQ(Count(run.log, Asterisk(235)), 1);
  EXPECT_EQ(Count(run.log, Asterisk(247)), 1);
  EXPECT_EQ(CountPrefix(run.log, "Tone "), 0);
  EXPECT_EQ(Find(run.log, PromptRestore), None);
  EXPECT_GT(CountColour(run, 7, 150, 165, 490, 185), 0);
}

TEST(PasswordPrompt, APasswordLongerThan255CharactersCountsItsFirst255) {
  const std::string password = std::string(250, 'a') + std::string(50, 'b');
  const std::string typed = std::string(250, 'a') + std::string(5, 'b');
  const Session run = Play(ToFieldLines + "type " + typed + "\n" + Released + MenuButton, {password});
  ASSERT_EQ(run.status, 3);
  EXPECT_EQ(KeysRead(run).size(), 255u);
  EXPECT_EQ(CountPrefix(run.log, "Tone "), 0);
  EXPECT_EQ(Count(run.log, PromptRestore), 1);
  // The mode opened: its fan and its header.
  EXPECT_GT(CountPrefix(run.log, "Line "), 100);
  EXPECT_EQ(Count(run.log, "OutTextXY 320 0 \"Силовые линии\""), 2);
}

}  // namespace
