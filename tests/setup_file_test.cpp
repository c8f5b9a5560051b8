// SPDX-License-Identifier: MIT
// ChargeSetup files on disk: what cannot be read, and writing whole without overwriting.
#include "charges/setup_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/whole_file.h"

namespace {

namespace fs = std::filesystem;

// Reads and writes real setup files in a folder that belongs to the running test, which SetUp
// empties and creates again before the test body starts. The tests then look at three things: the
// full error message, the bytes of the file through Contents, and the names left in the folder
// through Names. Comparing the names shows whether a write, successful or refused, left a second
// file beside its target.
class SetupFileTest : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests cannot meet each other's files. It is
  // cleared at the start because files from an earlier run would turn up in Names and make a write
  // without overwriting fail.
  void SetUp() override {
    folder = fs::path(FIELDLINES_BINARY_DIR) / "setup_file_test" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  std::string Path(const char* name) const { return (folder / name).string(); }
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
  // string, not an error.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the folder, so that a temporary file left behind shows.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // The directory iterator promises no order, so the names are sorted to be comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path folder;
};

TEST_F(SetupFileTest, WhatCannotBeReadIsNamedWithItsReason) {
  const std::string missing = Path("missing.fieldlines");
  const std::string big = Path("big.fieldlines");
  // The comment line alone has 1048576 characters, so with the header line and the line break the
  // file has 1048596 bytes and is over the limit. Its content is otherwise valid, which leaves the
  // size as the reason for refusal. The temporary stream closes at the end of the statement, so
  // the file is complete before it is read.
  std::ofstream(big) << "fieldlines-setup 1\n" << std::string(1 << 20, '#') << "\n";
  struct Case {
    std::string path, error;
  } cases[] = {
      {missing, missing + ": cannot read: No such file or directory"},
      {folder.string(), folder.string() + ": cannot read: Is a directory"},
      {big, big + ": larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    // The table starts with a charge in it, so that a failed read which cleared or changed it
    // would be noticed.
    ChargeSetup setup{{5, 5, 1}};
    std::string error;
    EXPECT_FALSE(ReadSetupFile(c.path, setup, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(setup, (ChargeSetup{{5, 5, 1}}));
  }
  if (geteuid() != 0) {  // root reads whatever the rights say
    const std::string locked = Path("locked.fieldlines");
    std::ofstream(locked) << "fieldlines-setup 1\n";
    chmod(locked.c_str(), 0);
    ChargeSetup setup;
    std::string error;
    EXPECT_FALSE(ReadSetupFile(locked, setup, error));
    EXPECT_EQ(error, locked + ": cannot read: Permission denied");
  }
}

TEST_F(SetupFileTest, BadContentNamesTheFileAndLine) {
  const std::string path = Path("bad.fieldlines");
  std::ofstream(path) << "fieldlines-setup 1\ncharge 10 9 7\n";
  ChargeSetup setup;
  std::string error;
  EXPECT_FALSE(ReadSetupFile(path, setup, error));
  EXPECT_EQ(error, path + ":2: strength 7 out of range -4..-1 or 1..4");
}

TEST_F(SetupFileTest, WritesWholeAndReadsBack) {
  const std::string path = Path("dipole.fieldlines");
  const ChargeSetup dipole{{10, 9, 2}, {20, 9, -2}};
  std::string error;
  ASSERT_TRUE(WriteSetupFile(path, dipole, false, error)) << error;
  EXPECT_EQ(Contents(path), FormatSetupText(dipole));
  ChargeSetup back;
  ASSERT_TRUE(ReadSetupFile(path, back, error)) << error;
  EXPECT_EQ(back, dipole);
  EXPECT_EQ(Names(), std::vector<std::string>{"dipole.fieldlines"});
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask can only be read by setting a new one, so it is set to 0 and put back at once. With a
  // mask of 022, for example, the file must have the rights 0666 & ~022 = 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);  // a document's rights, not a temporary file's
}

TEST_F(SetupFileTest, NeverOverwritesUnlessAsked) {
  const std::string path = Path("mine.fieldlines");
  std::ofstream(path) << "my own notes\n";
  std::string error;
  EXPECT_FALSE(WriteSetupFile(path, {{10, 9, 2}}, false, error));
  // The reason is the system's text for an existing file. The notes must still be there
  // afterwards, and no temporary file beside them.
  EXPECT_EQ(error, path + ": cannot write: File exists");
  EXPECT_EQ(Contents(path), "my own notes\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"mine.fieldlines"});

  // The same call with the third argument true replaces the file, even though its old content was
  // not a setup.
  ASSERT_TRUE(WriteSetupFile(path, {{10, 9, 2}}, true, error)) << error;
  EXPECT_EQ(Contents(path), FormatSetupText({{10, 9, 2}}));
  EXPECT_EQ(Names(), std::vector<std::string>{"mine.fieldlines"});
}

TEST_F(SetupFileTest, AFailedWriteLeavesNothing) {
  std::string error;
  const std::string nowhere = Path("no/such/folder.fieldlines");
  EXPECT_FALSE(WriteSetupFile(nowhere, {}, false, error));
  EXPECT_EQ(error, nowhere + ": cannot write: No such file or directory");
  // A folder in the way of the rename: the temporary file goes again.
  fs::create_directories(folder / "taken.fieldlines" / "inside");
  // WriteWholeFile is called directly here. Its message has no path in front, unlike the one from
  // WriteSetupFile above.
  EXPECT_FALSE(WriteWholeFile(Path("taken.fieldlines"), "x", true, error));
  EXPECT_EQ(error, "cannot write: Is a directory");
  // The list also shows that the first write did not create the missing folder 'no' on its way.
  EXPECT_EQ(Names(), std::vector<std::string>{"taken.fieldlines"});
}

}  // namespace
