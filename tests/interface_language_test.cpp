// SPDX-License-Identifier: MIT
// The program around its picture, through the runner: the hint of every program
// state (--hints), the English pictures of the title screen, the menu and the
// password prompt with every text inside its box (--lang en), and a Russian run that
// draws exactly what a run without --lang draws.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/texts_table.h"
#include "tests/app_session.h"

namespace {

using namespace session;

struct HintRun {
  ReplayResult result;
  std::vector<std::string> names;  // the hints told, by name
  std::vector<std::string> lines;  // name and text
};

HintRun PlayWithHints(const std::string& script, const std::vector<std::string>& arguments,
                      const std::string& language) {
  // Tests run side by side, and builds too: a file of each test process's own.
  const std::string path = ::testing::TempDir() + "hints_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + language + "_" +
                           std::to_string(getpid()) + ".txt";
  std::remove(path.c_str());
  ReplayOptions options;
  options.rawOptions = {"--hints", path, "--lang", language};
  HintRun run;
  run.result = RunReplay(script, arguments, options);
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    run.lines.push_back(line);
    run.names.push_back(line.substr(0, line.find(' ')));
  }
  std::remove(path.c_str());
  return run;
}

// Field lines with an empty table, then a charge, both drawing modes with a click
// each, and the menu between them.
const std::string EveryStateWithoutPassword = Start + MenuButton + Pick(2) + Pick(1) + PlaceCharge(10, 10, 1) +
                                              MenuButton + Pick(2) + Click(300, 100, 1) + MenuButton + Pick(3) +
                                              Click(100, 250, 1) + MenuButton;

TEST(HintTest, EveryStateTellsItsHintInBothLanguages) {
  for (const char* code : {"ru", "en"}) {
    Language language;
    ASSERT_TRUE(ParseLanguage(code, language));
    const HintRun run = PlayWithHints(EveryStateWithoutPassword, {}, code);
    EXPECT_EQ(run.result.status, 3) << run.result.err;
    const std::vector<std::string> expected = {
        "title",   "editor",      "menu",    "no-charges",     "editor",  "menu",           "drawing",
        "field-lines", "drawing", "field-lines", "menu", "equipotentials", "drawing", "equipotentials",
        "menu"};
    EXPECT_EQ(run.names, expected) << code;
    // Each hint in the run's language, as the texts table words it.
    const std::pair<const char*, TextId> texts[] = {
        {"title", TextId::HintTitle},           {"editor", TextId::HintEditor},
        {"menu", TextId::HintMenu},             {"field-lines", TextId::HintFieldLines},
        {"equipotentials", TextId::HintEquipotentials}, {"drawing", TextId::HintDrawing},
        {"no-charges", TextId::HintNoCharges},
    };
    for (const auto& [name, id] : texts) {
      const std::string line = std::string(name) + " " + Text(id, language);
      EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), line), run.lines.end()) << line;
    }
  }
}

TEST(HintTest, ThePasswordPromptAndAWrongPasswordSayWhatHappens) {
  const std::string script = Start + PlaceCharge(10, 10, 1) + MenuButton + Pick(2) + "type x\n" + Pick(2) +
                             "type abc\n" + Mouse(300, 157, 0) + MenuButton;
  const HintRun run = PlayWithHints(script, {"abc"}, "en");
  EXPECT_EQ(run.result.status, 3) << run.result.err;
  const std::vector<std::string> expected = {"title",    "editor",  "menu",        "password", "wrong-password",
                                             "password", "drawing", "field-lines", "menu"};
  EXPECT_EQ(run.names, expected);
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), std::string("password ") + Text(TextId::HintPassword, Language::English)),
            run.lines.end());
  // The hints are not drawing calls: nothing of them is in the draw log.
  for (const std::string& line : run.result.log) EXPECT_EQ(line.find("Hint"), std::string::npos) << line;
}

TEST(HintTest, TheRunnerRefusesABadLanguageOrAHintsFileItCannotWrite) {
  ReplayOptions bad;
  bad.rawOptions = {"--lang", "de"};
  const ReplayResult language = RunReplay("key enter\n", {}, bad);
  EXPECT_EQ(language.status, 2);
  EXPECT_NE(language.err.find("--lang needs ru or en, not 'de'"), std::string::npos) << language.err;
  EXPECT_TRUE(language.log.empty());
  ReplayOptions nowhere;
  nowhere.rawOptions = {"--hints", "/nonexistent/dir/hints.txt"};
  const ReplayResult hints = RunReplay("key enter\n", {}, nowhere);
  EXPECT_EQ(hints.status, 2);
  EXPECT_NE(hints.err.find("cannot write hints '/nonexistent/dir/hints.txt'"), std::string::npos) << hints.err;
}

// The ink of one colour inside a rectangle, and none of it just outside.
void ExpectInkInside(const ReplayResult& run, int colour, int left, int top, int right, int bottom,
                     int margin, const std::string& what) {
  const Box inside = BoundsOf(run, colour, left, top, right, bottom);
  ASSERT_FALSE(inside.Empty()) << what << ": no text drawn";
  EXPECT_EQ(run.CountColor(colour, std::max(0, left - margin), std::max(0, top - margin), std::min(639, right + margin),
                           std::min(349, bottom + margin)),
            run.CountColor(colour, left, top, right, bottom))
      << what << ": text outside its box";
}

ReplayResult PlayInEnglish(const std::string& script, const std::vector<std::string>& arguments = {}) {
  ReplayOptions options;
  options.rawOptions = {"--lang", "en"};
  return RunReplay(script, arguments, options);
}

TEST(EnglishPictureTest, TheTitleScreenInEnglish) {
  const ReplayResult run = PlayInEnglish("");
  EXPECT_TRUE(run.HasLogLine("OutTextXY 64 100 \"Electrostatic field\""));
  EXPECT_TRUE(run.HasLogLine("OutTextXY 266 135 \"of charges\""));
  EXPECT_TRUE(run.HasLogLine("OutTextXY 440 280 \"General physics\""));
  // The title (yellow) and the credits (white) inside the frame, the credits apart
  // from the title.
  ExpectInkInside(run, 14, 10, 10, 629, 339, 10, "title");
  ExpectInkInside(run, 15, 440, 280, 629, 324, 10, "credits");
}

TEST(EnglishPictureTest, TheMenuAndTheHeaderInEnglish) {
  const ReplayResult run = PlayInEnglish(Start + MenuButton + Mouse(300, 100, 0));
  const char* const names[] = {"Editor", "Field lines", "Equipotential lines", "Exit"};
  for (int i = 0; i < 4; ++i) {
    const std::string line = "OutTextXY 206 " + std::to_string(137 + 15 * i) + " \"" + names[i] + "\"";
    EXPECT_TRUE(run.HasLogLine(line)) << line;
  }
  EXPECT_TRUE(run.HasLogLine("OutTextXY 575 325 \"MENU\""));
  // The items (light blue) inside the menu box, the editor's title (light red) in
  // its bar, the button's label (light blue) on the button.
  ExpectInkInside(run, 9, 201, 132, 439, 202, 20, "menu items");
  ExpectInkInside(run, 12, 202, 0, 436, 20, 15, "header title");
  ExpectInkInside(run, 9, 570, 322, 620, 342, 5, "menu label");
}

TEST(EnglishPictureTest, ThePasswordPromptInEnglish) {
  const ReplayResult run = PlayInEnglish(Start + PlaceCharge(10, 10, 1) + MenuButton + Pick(2) + "type a\n", {"abc"});
  EXPECT_TRUE(run.HasLogLine("OutTextXY 153 167 \"Password: \""));
  // The label and the asterisk (red) inside the prompt's box.
  ExpectInkInside(run, 4, 150, 165, 490, 185, 15, "prompt");
}

TEST(EnglishPictureTest, TheEquipotentialHeaderFitsItsBarInEnglish) {
  const ReplayResult run = PlayInEnglish(Start + PlaceCharge(10, 10, 1) + MenuButton + Pick(3) + Mouse(300, 250, 0));
  EXPECT_TRUE(run.HasLogLine("OutTextXY 320 0 \"Equipotential lines\""));
  ExpectInkInside(run, 12, 202, 0, 436, 20, 15, "header title");
}

// Russian is the original: with --lang ru the program makes exactly the calls it
// makes without the option; in English only the texts differ.
TEST(EnglishPictureTest, RussianIsTheOriginalAndEnglishChangesOnlyTheTexts) {
  const std::string script = EveryStateWithoutPassword + Pick(4);
  const ReplayResult plain = RunReplay(script);
  ReplayOptions russian;
  russian.rawOptions = {"--lang", "ru"};
  const ReplayResult ru = RunReplay(script, {}, russian);
  const ReplayResult en = PlayInEnglish(script);
  ASSERT_EQ(plain.status, 0);
  EXPECT_EQ(ru.log, plain.log);
  EXPECT_EQ(ru.pixels, plain.pixels);
  ASSERT_EQ(en.log.size(), plain.log.size());
  int texts = 0;
  for (size_t i = 0; i < plain.log.size(); ++i) {
    if (StartsWith(plain.log[i], "OutTextXY ")) {
      ++texts;
      continue;
    }
    EXPECT_EQ(en.log[i], plain.log[i]) << "line " << i;
  }
  EXPECT_GT(texts, 20);
}

}  // namespace
