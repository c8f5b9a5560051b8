// SPDX-License-Identifier: MIT
#include "charges/charge_table.h"

#include <gtest/gtest.h>

namespace {

// Checks the charge table's bookkeeping through its add, find and remove calls and direct reads of
// its arrays. Entries are numbered from 1, so 0 can mean that a node holds no charge or that an
// addition was turned down. The table and its count are globals shared by these tests, so each
// test starts by resetting them.
class ChargeTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetChargeTable(); }
};

TEST_F(ChargeTableTest, StartsEmptyWithZeroEntries) {
  EXPECT_EQ(ChargeCount, 0);
  for (int i = 1; i <= MaxCharges; ++i) {
    EXPECT_EQ(ChargeTable.X[i], 0);
    EXPECT_EQ(ChargeTable.Y[i], 0);
    EXPECT_EQ(ChargeTable.Q[i], 0);
  }
  for (int c = MinColumn; c <= MaxColumn; ++c)
    for (int r = MinRow; r <= MaxRow; ++r) EXPECT_EQ(FindCharge(c, r), 0);
}

TEST_F(ChargeTableTest, AddAndFindInOrder) {
  EXPECT_EQ(AddCharge(3, 4, 1), 1);
  EXPECT_EQ(AddCharge(5, 6, -2), 2);
  EXPECT_EQ(FindCharge(3, 4), 1);
  EXPECT_EQ(FindCharge(5, 6), 2);
  EXPECT_EQ(FindCharge(4, 3), 0);
}

TEST_F(ChargeTableTest, FullTableAddsNothing) {
  // Fills distinct nodes, 29 to a row: i = 28 lands on (30, 2) and i = 29 on (2, 3).
  for (int i = 0; i < MaxCharges; ++i) ASSERT_EQ(AddCharge(2 + i % 29, 2 + i / 29, 1), i + 1);
  const ChargeTableRecord before = ChargeTable;
  EXPECT_EQ(AddCharge(20, 10, -1), 0);
  EXPECT_EQ(ChargeCount, MaxCharges);
  for (int i = 1; i <= MaxCharges; ++i) {
    EXPECT_EQ(ChargeTable.X[i], before.X[i]);
    EXPECT_EQ(ChargeTable.Y[i], before.Y[i]);
    EXPECT_EQ(ChargeTable.Q[i], before.Q[i]);
  }
  EXPECT_EQ(FindCharge(20, 10), 0);
}

TEST_F(ChargeTableTest, RemovalKeepsTheOrderOfTheRest) {
  AddCharge(2, 2, 1);
  AddCharge(3, 3, -2);
  AddCharge(4, 4, 3);
  RemoveCharge(1);
  ASSERT_EQ(ChargeCount, 2);
  EXPECT_EQ(ChargeTable.X[1], 3);
  EXPECT_EQ(ChargeTable.Q[1], -2);
  EXPECT_EQ(ChargeTable.X[2], 4);
  EXPECT_EQ(ChargeTable.Q[2], 3);
  EXPECT_EQ(FindCharge(2, 2), 0);
  RemoveCharge(2);  // the last one: only the count changes
  EXPECT_EQ(ChargeCount, 1);
  EXPECT_EQ(ChargeTable.X[1], 3);
}

TEST_F(ChargeTableTest, AnIndexOutsideTheTableIsAProgrammerError) {
  AddCharge(2, 2, 1);
  // With one charge stored, 0 and 2 are the nearest indices out of range. Each call dies in a
  // child process, so the table here keeps its charge.
  for (int i : {0, 2, -1}) {
    EXPECT_DEATH(RemoveCharge(i), "assertion failed: i >= 1 && i <= ChargeCount") << i;
  }
  EXPECT_EQ(ChargeCount, 1);
}

}  // namespace
