// SPDX-License-Identifier: MIT
// The user's folders and the dated names of what the window saves.
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Runs UserFolder and FreeDatedStem against a throwaway home directory, one per test, under the
// build tree. SetUp empties that directory, remembers HOME and XDG_CONFIG_HOME, then points the
// first at it and clears the second, so the real user's folders play no part. TearDown puts both
// variables back, since the environment belongs to the whole process.
class UserFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::path(FIELDLINES_BINARY_DIR) / "user_folders_test" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // TearDown leaves the directory behind, so a Documents folder or a dated file from an earlier
    // run would otherwise change the results.
    fs::remove_all(home);
    fs::create_directories(home / ".config");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      // nullopt marks a variable that was unset, which TearDown must unset again rather than set
      // to an empty string.
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  // The temporary stream closes at the end of the statement, so the text is written before the
  // next lookup.
  void Config(const std::string& text) { std::ofstream(home / ".config/user-dirs.dirs") << text; }
  fs::path home;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(UserFoldersTest, TheConfiguredFolderThenTheUsualOneThenHome) {
  EXPECT_EQ(UserFolder("DOCUMENTS"), home.string());  // nothing configured, no ~/Documents
  fs::create_directories(home / "Documents");
  EXPECT_EQ(UserFolder("DOCUMENTS"), (home / "Documents").string());
  fs::create_directories(home / "Документы");
  fs::create_directories(home / "elsewhere" / "pics");
  Config("# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n"
         "XDG_PICTURES_DIR=\"" + (home / "elsewhere/pics").string() + "\"\nXDG_MUSIC_DIR=\"$HOME/nowhere\"\n");
  EXPECT_EQ(UserFolder("DOCUMENTS"), (home / "Документы").string());
  EXPECT_EQ(UserFolder("PICTURES"), (home / "elsewhere/pics").string());
  EXPECT_EQ(UserFolder("MUSIC"), home.string());  // configured but missing
  // XDG_CONFIG_HOME moves the configuration.
  fs::create_directories(home / "cfg");
  std::ofstream(home / "cfg/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/elsewhere\"\n";
  setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
  EXPECT_EQ(UserFolder("DOCUMENTS"), (home / "elsewhere").string());
}

TEST_F(UserFoldersTest, ADatedNameThatIsFreeForEveryEnding) {
  std::tm when{};
  when.tm_year = 2026 - 1900, when.tm_mon = 11, when.tm_mday = 22, when.tm_hour = 9, when.tm_min = 5, when.tm_sec = 7;
  // Lets mktime work out summer time itself, so 09:05:07 stays the local time.
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  const std::string folder = home.string();
  const std::string first = folder + "/fieldlines-2026-12-22-090507";
  EXPECT_EQ(FreeDatedStem(folder, t, {".fieldlines"}), first);
  std::ofstream(first + ".svg") << "x";
  EXPECT_EQ(FreeDatedStem(folder, t, {".fieldlines"}), first);
  // One taken ending rules out the whole stem: .png is free here, but .svg exists.
  EXPECT_EQ(FreeDatedStem(folder, t, {".png", ".svg"}), first + "-2");
  std::ofstream(first + "-2.png") << "x";
  EXPECT_EQ(FreeDatedStem(folder, t, {".png", ".svg"}), first + "-3");
}

}  // namespace
