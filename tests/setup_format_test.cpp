// SPDX-License-Identifier: MIT
// The setup format: good and bad files and addresses, and the round trip.
#include "charges/setup_format.h"

#include <gtest/gtest.h>

#include <random>

#include "charges/charge_table.h"

namespace {

using namespace std::string_literals;

// Checks the two written forms of a setup, the file text and the one-line address, in both
// directions. Tables of good and bad inputs drive the parser tests; these start from a setup that
// already holds a charge, so that success has to replace it and failure has to leave it alone. The
// last test fills the global charge table with random charges, takes them through both forms, puts
// them back and compares the two tables entry by entry.
struct GoodFile {
  const char* what;
  const char* text;
  ChargeSetup setup;
};

// Between them the rows mix LF and CRLF, spaces and tabs, and comments on their own line or behind
// a value. The charges at 2 2 and 30 18 stand on the outermost nodes that are allowed. Leading
// zeros do not change the base: 03 is 3.
const GoodFile GoodFiles[] = {
    {"the dipole of the format's description", "# a dipole\nfieldlines-setup 1\ncharge 10 9 +2\ncharge 20 9 -2\n",
     {{10, 9, 2}, {20, 9, -2}}},
    {"no charges", "fieldlines-setup 1\n", {}},
    {"comments, blank lines, tabs, CRLF, no final newline",
     "\r\n  # top\n\tfieldlines-setup\t1  # version\r\n\ncharge 2 2 4\r\n   charge\t30 18 -4 # a corner", {{2, 2, 4}, {30, 18, -4}}},
    {"a byte-order mark and UTF-8 in a comment", "\xEF\xBB\xBF# диполь\nfieldlines-setup 1\ncharge 15 10 1\n", {{15, 10, 1}}},
    {"plain and signed numbers, leading zeros", "fieldlines-setup 1\ncharge 03 +4 1\ncharge 5 6 -1\ncharge 7 8 +3\n",
     {{3, 4, 1}, {5, 6, -1}, {7, 8, 3}}},
    {"file order kept", "fieldlines-setup 1\ncharge 20 9 -2\ncharge 10 9 2\n", {{20, 9, -2}, {10, 9, 2}}},
};

TEST(SetupFormat, GoodFilesGiveTheirTables) {
  for (const GoodFile& good : GoodFiles) {
    // No file could give this charge, as column and row 1 are out of range. If it is still there
    // after parsing, the new charges were added to the old table instead of replacing it.
    ChargeSetup setup{{1, 1, 1}};
    std::string error;
    EXPECT_TRUE(ParseSetupText(good.text, "t.fieldlines", setup, error)) << good.what << ": " << error;
    EXPECT_EQ(setup, good.setup) << good.what;
  }
}

std::string ThirtyCharges() {
  std::string text = "fieldlines-setup 1\n";
  // A row takes 29 charges, in columns 2 to 30. Charges 0 to 28 fill row 5 and the last one, i =
  // 29, goes to column 2 of row 6, so no node is used twice.
  for (int i = 0; i < 30; ++i) text += "charge " + std::to_string(2 + i % 29) + " " + std::to_string(5 + i / 29) + " 1\n";
  return text;
}

TEST(SetupFormat, ThirtyChargesFitAThirtyFirstDoesNot) {
  ChargeSetup setup;
  std::string error;
  ASSERT_TRUE(ParseSetupText(ThirtyCharges(), "full", setup, error)) << error;
  EXPECT_EQ(setup.size(), 30u);
  EXPECT_FALSE(ParseSetupText(ThirtyCharges() + "charge 2 7 1\n", "full", setup, error));
  EXPECT_EQ(error, "full:32: a 31st charge: a table holds at most 30");
}

struct BadFile {
  // A std::string and not a char pointer, because one row has a zero byte in the middle and needs
  // its length kept.
  std::string text;
  const char* error;  // the whole message for the file named "s.fieldlines"
};

const BadFile BadFiles[] = {
    {"", "s.fieldlines:1: not a setup file: no 'fieldlines-setup 1' line"},
    {"# only a comment\n\n", "s.fieldlines:2: not a setup file: no 'fieldlines-setup 1' line"},
    {"charge 10 9 2\nfieldlines-setup 1\n", "s.fieldlines:1: not a setup file: expected 'fieldlines-setup 1' first"},
    {"\x89PNG\r\n", "s.fieldlines:1: not UTF-8 text"},
    {"fieldlines-setup 2\n", "s.fieldlines:1: version 2 is newer than this program reads (1)"},
    {"fieldlines-setup 0\n", "s.fieldlines:1: expected 'fieldlines-setup 1'"},
    {"fieldlines-setup +1\n", "s.fieldlines:1: expected 'fieldlines-setup 1'"},
    {"fieldlines-setup\n", "s.fieldlines:1: expected 'fieldlines-setup 1'"},
    {"fieldlines-setup 1 1\n", "s.fieldlines:1: expected 'fieldlines-setup 1'"},
    {"fieldlines-setup 1\nfieldlines-setup 1\n", "s.fieldlines:2: a second 'fieldlines-setup' line (the first is line 1)"},
    {"fieldlines-setup 1\ncharges 10 9 2\n", "s.fieldlines:2: unknown word 'charges'"},
    {"fieldlines-setup 1\nCharge 10 9 2\n", "s.fieldlines:2: unknown word 'Charge'"},
    {"fieldlines-setup 1\n\ncharge 10 9\n", "s.fieldlines:3: expected 'charge C R Q'"},
    {"fieldlines-setup 1\ncharge 10 9 2 1\n", "s.fieldlines:2: expected 'charge C R Q'"},
    {"fieldlines-setup 1\ncharge ten 9 2\n", "s.fieldlines:2: malformed column 'ten'"},
    {"fieldlines-setup 1\ncharge 10 9.5 2\n", "s.fieldlines:2: malformed row '9.5'"},
    {"fieldlines-setup 1\ncharge 10 9 ++2\n", "s.fieldlines:2: malformed strength '++2'"},
    {"fieldlines-setup 1\ncharge 10 9 -\n", "s.fieldlines:2: malformed strength '-'"},
    {"fieldlines-setup 1\ncharge 10 9 1234567890\n", "s.fieldlines:2: malformed strength '1234567890'"},
    {"fieldlines-setup 1\ncharge 1 9 2\n", "s.fieldlines:2: column 1 out of range 2..30"},
    {"fieldlines-setup 1\ncharge 31 9 2\n", "s.fieldlines:2: column 31 out of range 2..30"},
    {"fieldlines-setup 1\ncharge 10 1 2\n", "s.fieldlines:2: row 1 out of range 2..18"},
    {"fieldlines-setup 1\ncharge 10 19 2\n", "s.fieldlines:2: row 19 out of range 2..18"},
    {"fieldlines-setup 1\ncharge 10 9 0\n", "s.fieldlines:2: strength 0 out of range -4..-1 or 1..4"},
    {"fieldlines-setup 1\ncharge 10 9 5\n", "s.fieldlines:2: strength 5 out of range -4..-1 or 1..4"},
    {"fieldlines-setup 1\ncharge 10 9 -5\n", "s.fieldlines:2: strength -5 out of range -4..-1 or 1..4"},
    {"fieldlines-setup 1\ncharge 10 9 2\n# x\ncharge 10 9 -1\n",
     "s.fieldlines:4: node 10 9 already holds a charge (line 2)"},
    {"fieldlines-setup 1\ncharge 10 9 2\ncharge 11 9 1\xFF\n", "s.fieldlines:3: not UTF-8 text"},
    {"fieldlines-setup 1\n# \xC0\xAF overlong\n", "s.fieldlines:2: not UTF-8 text"},
    {"fieldlines-setup 1\ncharge 10 9\0 2\n"s, "s.fieldlines:2: not text: control character 0x00"},
    {"fieldlines-setup 1\r\r\n", "s.fieldlines:1: not text: control character 0x0D"},
};

TEST(SetupFormat, BadFilesNameTheLineAndChangeNothing) {
  for (const BadFile& bad : BadFiles) {
    ChargeSetup setup{{5, 5, 1}};
    std::string error;
    EXPECT_FALSE(ParseSetupText(bad.text, "s.fieldlines", setup, error)) << bad.error;
    // The whole message is compared, including the file name and line, so a change of wording in
    // the parser has to be made in the table as well.
    EXPECT_EQ(error, bad.error);
    EXPECT_EQ(setup, (ChargeSetup{{5, 5, 1}})) << bad.error;
  }
}

TEST(SetupFormat, AddressForm) {
  struct Case {
    const char* text;
    bool ok;
    ChargeSetup setup;
    const char* error;
  };
  // An address has no version line, so the empty one is a valid table without charges, while an
  // empty file is refused. Errors count charges from 1 instead of lines. A semicolon announces
  // another charge, which is why '10,9,2;' fails at an empty charge 2.
  const Case cases[] = {
      {"10,9,2;20,9,-2", true, {{10, 9, 2}, {20, 9, -2}}, ""},
      {"", true, {}, ""},
      {" 10, 9, 2 ; 20,9,+2", true, {{10, 9, 2}, {20, 9, 2}}, ""},  // '+' arrives as a space or as itself
      {"10,9", false, {}, "charge 1: expected 'C,R,Q', not '10,9'"},
      {"10,9,2;", false, {}, "charge 2: expected 'C,R,Q', not ''"},
      {"10,9,2;;20,9,1", false, {}, "charge 2: expected 'C,R,Q', not ''"},
      {"10,9,2,1", false, {}, "charge 1: expected 'C,R,Q', not '10,9,2,1'"},
      {"10,9,2;31,9,1", false, {}, "charge 2: column 31 out of range 2..30"},
      {"10,9,2;10,0,1", false, {}, "charge 2: row 0 out of range 2..18"},
      {"10,9,x", false, {}, "charge 1: malformed strength 'x'"},
      {"10,9,0", false, {}, "charge 1: strength 0 out of range -4..-1 or 1..4"},
      {"10,9,2;10,9,1", false, {}, "charge 2: node 10 9 already holds a charge (charge 1)"},
      {"10,9,\xE2\x80", false, {}, "charge 1: not UTF-8 text"},
  };
  for (const Case& c : cases) {
    ChargeSetup setup{{5, 5, 1}};
    std::string error;
    EXPECT_EQ(ParseSetupAddress(c.text, setup, error), c.ok) << c.text;
    // A refused address must leave the starting charge in place, and an accepted one must replace
    // it, even with an empty table.
    EXPECT_EQ(setup, (c.ok ? c.setup : ChargeSetup{{5, 5, 1}})) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string many;
  // The first 29 charges fill row 2 and the last two go to columns 2 and 3 of row 3. The nodes all
  // differ, so the count is the one thing wrong with the address.
  for (int i = 0; i < 31; ++i) many += (i ? ";" : "") + std::to_string(2 + i % 29) + "," + std::to_string(2 + i / 29) + ",1";
  ChargeSetup setup;
  std::string error;
  EXPECT_FALSE(ParseSetupAddress(many, setup, error));
  EXPECT_EQ(error, "charge 31: a 31st charge: a table holds at most 30");
}

TEST(SetupFormat, WrittenFormIsTheDescribedOne) {
  EXPECT_EQ(FormatSetupText({{10, 9, 2}, {20, 9, -2}}),
            "# fieldlines: 2 charges, column row strength\n"
            "fieldlines-setup 1\n"
            "charge 10 9 +2\n"
            "charge 20 9 -2\n");
  // The address leaves out the plus sign that the file form writes, since a '+' in an address may
  // arrive as a space.
  EXPECT_EQ(FormatSetupAddress({{10, 9, 2}, {20, 9, -2}}), "10,9,2;20,9,-2");
  // This is the counterpart of the empty address that the parser accepts as a table without
  // charges.
  EXPECT_EQ(FormatSetupAddress({}), "");
}

// Random tables as the editor makes them: any nodes, any order, up to a full table.
ChargeSetup RandomSetup(std::mt19937& random) {
  ChargeSetup setup;
  const int count = std::uniform_int_distribution<int>(0, MaxCharges)(random);
  // The loop runs until enough different nodes are found, not a fixed number of times. It ends
  // soon, because at most 30 charges are spread over 29 columns times 17 rows, which is 493 nodes.
  while (static_cast<int>(setup.size()) < count) {
    SetupCharge c{std::uniform_int_distribution<int>(MinColumn, MaxColumn)(random),
                  std::uniform_int_distribution<int>(MinRow, MaxRow)(random),
                  std::uniform_int_distribution<int>(1, MaxStrength)(random)};
    // Size and sign are drawn separately, so the strength 0, which the parsers refuse, cannot come
    // up.
    if (random() % 2) c.q = -c.q;
    bool taken = false;
    for (const SetupCharge& s : setup) taken = taken || (s.column == c.column && s.row == c.row);
    // A charge on a taken node is dropped and drawn again, because a setup with two charges on one
    // node could not be read back.
    if (!taken) setup.push_back(c);
  }
  return setup;
}

TEST(SetupFormat, RoundTripKeepsTheTableAndItsOrder) {
  // The fixed seed repeats the same tables from run to run, so a failing round can be reproduced.
  std::mt19937 random(14);
  for (int round = 0; round < 500; ++round) {
    ResetChargeTable();
    for (const SetupCharge& c : RandomSetup(random)) AddCharge(c.column, c.row, c.q);
    // The record and the count are globals that the reset below clears, so the comparison needs
    // copies taken before it.
    const ChargeTableRecord table = ChargeTable;
    const int count = ChargeCount;
    const ChargeSetup saved = SetupFromChargeTable();

    ChargeSetup fromFile, fromAddress;
    std::string error;
    ASSERT_TRUE(ParseSetupText(FormatSetupText(saved), "r", fromFile, error)) << error;
    ASSERT_TRUE(ParseSetupAddress(FormatSetupAddress(saved), fromAddress, error)) << error;
    EXPECT_EQ(fromAddress, fromFile);

    // Without this reset the original charges would still be in the table, and the comparison
    // could pass even if nothing was put back.
    ResetChargeTable();
    PutSetupInChargeTable(fromFile);
    // The count has to agree before the loop, which uses it as the bound for both tables.
    ASSERT_EQ(ChargeCount, count);
    // The charges in the table are numbered from 1 to the count. Comparing them index by index
    // checks their order as well as their values.
    for (int i = 1; i <= count; ++i) {
      EXPECT_EQ(ChargeTable.X[i], table.X[i]);
      EXPECT_EQ(ChargeTable.Y[i], table.Y[i]);
      EXPECT_EQ(ChargeTable.Q[i], table.Q[i]);
    }
  }
}

}  // namespace
