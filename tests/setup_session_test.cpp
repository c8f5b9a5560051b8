// SPDX-License-Identifier: MIT
// Setups in whole sessions of the runner: --load, save-setup and open-setup, and the
// example setups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "charges/setup_file.h"
#include "tests/app_session.h"

namespace {

using namespace session;
namespace fs = std::filesystem;

const char* const Examples[] = {"dipole", "like_charges", "quadrupole", "capacitor"};

std::string Example(const std::string& name) {
  return std::string(FIELDLINES_SOURCE_DIR) + "/data/examples/" + name + ".fieldlines";
}

std::string Folder() {
  const fs::path dir = fs::path(FIELDLINES_BINARY_DIR) / "setup_session_test" /
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

Session PlayWith(const std::string& script, std::vector<std::string> options, const std::vector<std::string>& arguments = {}) {
  ReplayOptions replay;
  replay.rawOptions = std::move(options);
  return RunReplay(script, arguments, replay);
}

std::string Placing(const ChargeSetup& setup) {
  std::string script;
  for (const SetupCharge& c : setup) script += PlaceCharge(c.column, c.row, c.q);
  return script;
}

ChargeSetup Read(const std::string& path) {
  ChargeSetup setup;
  std::string error;
  EXPECT_TRUE(ReadSetupFile(path, setup, error)) << error;
  return setup;
}

// The strengths that the editor's glyphs show, node by node in table order, from
// the editor's wipe at log index `from`.
std::vector<int> GlyphsShown(const Session& run, std::size_t from, const ChargeSetup& setup) {
  std::vector<int> shown;
  for (const SetupCharge& c : setup) shown.push_back(GlyphAt(run.log, from, 20 * c.column, 18 * c.row, "MouseShow"));
  return shown;
}
std::vector<int> Strengths(const ChargeSetup& setup) {
  std::vector<int> q;
  for (const SetupCharge& c : setup) q.push_back(c.q);
  return q;
}

// After the editor: field lines with the fan, equipotential lines through a point, the menu again.
const std::string Drawing = MenuButton + Pick(2) + Click(100, 60, 1) + MenuButton + Pick(3) + Click(330, 190, 1) + MenuButton;

TEST(SetupSession, LoadGivesTheDrawLogOfPlacingTheSameChargesWithClicks) {
  for (const char* name : Examples) {
    const ChargeSetup setup = Read(Example(name));
    const Session loaded = PlayWith(Start + Drawing, {"--load", Example(name)});
    // Placed by hand, then the editor entered again from the menu: from there on
    // the program sees the table that --load gave it at the start.
    const Session clicked = Play(Start + Placing(setup) + MenuButton + Pick(1) + Drawing);
    ASSERT_EQ(loaded.status, 3) << loaded.err;
    ASSERT_EQ(clicked.status, 3) << clicked.err;
    const std::size_t a = Find(loaded.log, "ClearDevice"), b = Find(clicked.log, "ClearDevice", Find(clicked.log, MenuRestore));
    ASSERT_NE(a, None);
    ASSERT_NE(b, None);
    EXPECT_TRUE(std::equal(loaded.log.begin() + a, loaded.log.end(), clicked.log.begin() + b, clicked.log.end())) << name;
    EXPECT_EQ(GlyphsShown(loaded, a, setup), Strengths(setup)) << name;
    EXPECT_EQ(loaded.pixels, clicked.pixels) << name;
    EXPECT_GT(loaded.CountLog("Line "), 1000) << name;  // the fan was drawn
  }
}

TEST(SetupSession, ABadLoadIsRefusedBeforeAnythingRuns) {
  const std::string dir = Folder();
  std::ofstream(dir + "/bad.fieldlines") << "fieldlines-setup 1\n# two\ncharge 40 9 1\n";
  struct Case {
    std::string path, message;
  } cases[] = {
      {dir + "/bad.fieldlines", dir + "/bad.fieldlines:3: column 40 out of range 2..30"},
      {dir + "/missing.fieldlines", dir + "/missing.fieldlines: cannot read: No such file or directory"},
      {dir, dir + ": cannot read: Is a directory"},
  };
  for (const Case& c : cases) {
    const Session run = PlayWith(Start, {"--load", c.path});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "fieldlines-replay: " + c.message + "\n");
    EXPECT_TRUE(run.log.empty()) << c.path;
    EXPECT_FALSE(run.hasSnapshot) << c.path;
  }
  const Session run = PlayWith(Start, {"--load"});
  EXPECT_EQ(run.status, 2);
}

TEST(SetupSession, SaveSetupWritesTheTableThatLoadsBack) {
  const std::string dir = Folder();
  const ChargeSetup setup{{8, 5, 2}, {22, 12, -3}, {15, 9, 1}};
  // One more press takes the last charge to 0: the table the file holds is the one of the moment.
  const Session run = Play(Start + Placing(setup) + "save-setup " + dir + "/three.fieldlines\n" + ClickNode(15, 9, 1) +
                           "save-setup " + dir + "/two.fieldlines\n" + MenuButton);
  ASSERT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(Read(dir + "/three.fieldlines"), setup);
  EXPECT_EQ(Read(dir + "/two.fieldlines"), (ChargeSetup{{8, 5, 2}, {22, 12, -3}}));
  // The same log as a run without the lines: saving is not a call of the program.
  const Session plain = Play(Start + Placing(setup) + ClickNode(15, 9, 1) + MenuButton);
  EXPECT_EQ(run.log, plain.log);

  const Session again = PlayWith(Start + MenuButton, {"--load", dir + "/three.fieldlines"});
  EXPECT_EQ(GlyphsShown(again, Find(again.log, "ClearDevice"), setup), Strengths(setup));
  // A place that cannot be written is reported and the session goes on.
  const Session nowhere = Play(Start + "save-setup /nonexistent-directory/x.fieldlines\n" + MenuButton);
  EXPECT_EQ(nowhere.status, 3);
  EXPECT_EQ(nowhere.err, "fieldlines-replay: /nonexistent-directory/x.fieldlines: cannot write: No such file or directory\n");
}

// Where open-setup comes, and what the program waits for there.
struct OpenCase {
  const char* where;
  std::string before;
};

TEST(SetupSession, OpeningRestartsAtTheEditorFromWhereverTheProgramWaits) {
  const std::string dipole = Example("dipole");
  const ChargeSetup setup = Read(dipole);
  const std::string one = Start + PlaceCharge(5, 5, -1);
  const OpenCase cases[] = {
      {"the title screen", ""},
      {"the editor", one},
      {"the menu, open", one + MenuButton},
      {"field lines, after the fan", one + MenuButton + Pick(2)},
      {"equipotential lines, after a line", one + MenuButton + Pick(3) + Click(300, 200, 1)},
      {"a held press on a node", one + Mouse(200, 180, 1)},
  };
  for (const OpenCase& c : cases) {
    // After the restart the menu is opened again, so a pop-up block kept from
    // before would be lost (the sanitizer build reports it); the fan ends the run.
    const Session run = Play(c.before + "open-setup " + dipole + "\n" + Mouse(320, 250, 0) + MenuButton + Pick(2));
    ASSERT_EQ(run.status, 3) << c.where << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.where;
    // The editor starts over with the new table, the pointer shown as after the title.
    const std::size_t restart = FindSequence(run.log, {"MouseReset", "MouseShow", "MouseHide", "ClearDevice"},
                                             c.before.empty() ? 0 : Find(run.log, "MouseReset") + 1);
    ASSERT_NE(restart, None) << c.where;
    EXPECT_EQ(GlyphsShown(run, restart + 3, setup), Strengths(setup)) << c.where;
    // Every menu was closed but the one that was open when the setup came.
    EXPECT_EQ(Count(run.log, MenuSave), Count(run.log, MenuRestore) + (std::string(c.where) == "the menu, open"))
        << c.where;
    // The fan of the dipole: its two glyphs on top, no trace of the charge before.
    EXPECT_EQ(run.Pixel(100, 90), 0) << c.where;
    EXPECT_EQ(run.Pixel(20 * 11 + 6, 18 * 10), 12) << c.where;  // inside the disc, beside the sign
    EXPECT_EQ(run.Pixel(20 * 21 + 6, 18 * 10), 9) << c.where;
    EXPECT_EQ(run.Pixel(20 * 5 + 3, 18 * 5), 0) << c.where;
  }
}

TEST(SetupSession, OpeningAtThePasswordPromptKeepsThePassword) {
  const std::string dipole = Example("dipole");
  const Session run = Play(Start + PlaceCharge(5, 5, 1) + MenuButton + Pick(2) + "type s\n" + "open-setup " + dipole +
                               "\n" + Mouse(320, 250, 0) + MenuButton + Pick(2) + "type secret\n" + Mouse(320, 250, 0) +
                               MenuButton,
                           {"secret"});
  ASSERT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(Count(run.log, PromptSave), 2);
  EXPECT_EQ(Count(run.log, PromptRestore), 1);  // the first prompt was given up, the second granted
  EXPECT_EQ(CountPrefix(run.log, "Tone "), 0);   // no siren: the first key matched, the rest came after
  EXPECT_GT(run.CountLog("Line "), 100);
}

TEST(SetupSession, ABadOpenChangesNothing) {
  const std::string dir = Folder();
  std::ofstream(dir + "/late.fieldlines") << "fieldlines-setup 2\n";
  const std::string script = Start + PlaceCharge(5, 5, -1) + MenuButton + Pick(2);
  const Session plain = Play(script + MenuButton);
  const Session run = Play(script + "open-setup " + dir + "/late.fieldlines\n" + MenuButton);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "fieldlines-replay: " + dir + "/late.fieldlines:1: version 2 is newer than this program reads (1)\n");
  EXPECT_EQ(run.log, plain.log);
  EXPECT_EQ(run.pixels, plain.pixels);
}

TEST(SetupSession, TheExamplesAreWhatTheyClaim) {
  // A dipole, two like charges, a quadrupole and two opposite plates of a capacitor.
  const ChargeSetup dipole = Read(Example("dipole")), like = Read(Example("like_charges"));
  const ChargeSetup quadrupole = Read(Example("quadrupole")), capacitor = Read(Example("capacitor"));
  ASSERT_EQ(dipole.size(), 2u);
  EXPECT_EQ(dipole[0].q, -dipole[1].q);
  ASSERT_EQ(like.size(), 2u);
  EXPECT_EQ(like[0].q, like[1].q);
  ASSERT_EQ(quadrupole.size(), 4u);
  int sum = 0;
  for (const SetupCharge& c : quadrupole) sum += c.q;
  EXPECT_EQ(sum, 0);
  int plus = 0, minus = 0;
  for (const SetupCharge& c : capacitor) (c.q > 0 ? plus : minus) += c.row == capacitor[0].row ? 1 : -1;
  EXPECT_EQ(plus, 9);
  EXPECT_EQ(minus, -9);
}

}  // namespace
