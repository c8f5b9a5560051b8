// SPDX-License-Identifier: MIT
// The readout under the pointer: V and |E| of a dipole and of an unequal pair at
// fixed points against values worked out by hand, a point where the field cancels,
// a point on a charge, the picked node, and the line the strip shows in both
// languages. Also the texts table: every text fits where the strip and the help
// page put it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "charges/charge_table.h"
#include "field/field_readout.h"
#include "platform/cp866.h"
#include "platform/hint.h"
#include "platform/readout.h"
#include "platform/texts_table.h"
#include "tests/platform_fixture.h"

namespace {

class FieldReadoutTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ResetChargeTable();
    ResetHint();
  }
  void TearDown() override {
    ResetChargeTable();
    InterfaceLanguage = Language::Russian;
    SetReadoutSource(nullptr);
    PlatformTest::TearDown();
  }
  // A dipole: +2 on node (10, 10), -2 on node (20, 10), 10 grid units apart.
  static void Dipole() {
    AddCharge(10, 10, 2);
    AddCharge(20, 10, -2);
  }
};

struct Expected {
  int x, y;            // pixel
  double v, e, angle;  // by hand
  const char* where;
};

TEST_F(FieldReadoutTest, ADipoleAtFixedPoints) {
  Dipole();
  const Expected points[] = {
      // Half way: the potentials cancel, both fields point from + to -: 2 * 2 / 5^2.
      {300, 180, 0.0, 0.16, 0, "midpoint"},
      // On the axis 5 units beyond -2: V = 2/15 - 2/5, E = 2/15^2 - 2/5^2 (towards -x).
      {500, 180, 2.0 / 15 - 2.0 / 5, 2.0 / 15 / 15 - 2.0 / 5 / 5, 180, "beyond the negative charge"},
      // On the axis 5 units before +2: V = 2/5 - 2/15, E away from + (towards -x).
      {100, 180, 2.0 / 5 - 2.0 / 15, 2.0 / 5 / 5 - 2.0 / 15 / 15, 180, "beyond the positive charge"},
      // On the perpendicular bisector, 5 units below: V = 0; the vertical parts cancel,
      // the horizontal ones add: 2 * 2 * 5 / 50^1.5.
      {300, 270, 0.0, 2 * 2 * 5 / (50 * std::sqrt(50.0)), 0, "below the middle"},
  };
  for (const Expected& p : points) {
    const FieldReadout r = FieldReadoutAt(p.x, p.y);
    EXPECT_FALSE(r.onCharge) << p.where;
    EXPECT_NEAR(r.potential, p.v, 1e-12) << p.where;
    EXPECT_NEAR(r.strength, std::abs(p.e), 1e-12) << p.where;
    EXPECT_NEAR(r.angle, p.angle, 1e-9) << p.where;
  }
  // Above the middle the field still points from + to -; 45 degrees off the axis
  // near the positive charge it leans away from it, upwards (y counts up here).
  EXPECT_NEAR(FieldReadoutAt(300, 90).angle, 0, 1e-9);
  const FieldReadout upLeft = FieldReadoutAt(180, 162);  // grid (9, 9): up and left of +2
  EXPECT_GT(upLeft.angle, 90);
  EXPECT_LT(upLeft.angle, 180);
}

TEST_F(FieldReadoutTest, WhereTheFieldOfAnUnequalPairCancelsAndOnACharge) {
  // +4 on (10, 10), -1 on (20, 10): 4 / 20^2 = 1 / 10^2 at grid (30, 10).
  AddCharge(10, 10, 4);
  AddCharge(20, 10, -1);
  const FieldReadout zero = FieldReadoutAt(600, 180);
  EXPECT_EQ(zero.strength, 0.0);
  EXPECT_NEAR(zero.potential, 4.0 / 20 - 1.0 / 10, 1e-15);
  EXPECT_EQ(FourDigits(zero.strength), "0");
  EXPECT_EQ(FourDigits(zero.potential), "0.1000");

  const FieldReadout on = FieldReadoutAt(200, 180);
  EXPECT_TRUE(on.onCharge);
  EXPECT_TRUE(on.node);
  EXPECT_EQ(on.column, 10);
  EXPECT_EQ(on.row, 10);
  EXPECT_EQ(on.charge, 4);
  InterfaceLanguage = Language::English;
  EXPECT_EQ(FormatReadout(on), "x 10.0  y 10.0   node (10, 10): charge +4   V, |E|: on a charge");
}

TEST_F(FieldReadoutTest, TheNodeIsTheOneAPressWouldPick) {
  AddCharge(6, 6, -3);
  // (110, 100) is grid (5.5, 5.56) and picks node (6, 6), as the editor's bands do.
  const FieldReadout r = FieldReadoutAt(110, 100);
  EXPECT_TRUE(r.node);
  EXPECT_EQ(r.column, 6);
  EXPECT_EQ(r.row, 6);
  EXPECT_EQ(r.charge, -3);
  EXPECT_FALSE(FieldReadoutAt(10, 100).node);   // column 1 takes no charge
  EXPECT_FALSE(FieldReadoutAt(300, 340).node);  // row 19 neither
  EXPECT_TRUE(FieldReadoutAt(130, 100).node);
  EXPECT_EQ(FieldReadoutAt(130, 100).charge, 0);  // node (7, 6), empty
}

TEST_F(FieldReadoutTest, TheLineInBothLanguagesWithFourSignificantDigits) {
  Dipole();
  const FieldReadout mid = FieldReadoutAt(300, 180);
  InterfaceLanguage = Language::English;
  EXPECT_EQ(FormatReadout(mid), "x 15.0  y 10.0   node (15, 10): empty   V = 0   |E| = 0.1600 → 0°");
  InterfaceLanguage = Language::Russian;
  EXPECT_EQ(FormatReadout(mid), "x 15.0  y 10.0   узел (15, 10): пуст   V = 0   |E| = 0.1600 → 0°");
  const FieldReadout beyond = FieldReadoutAt(500, 180);
  EXPECT_EQ(FormatReadout(beyond), "x 25.0  y 10.0   узел (25, 10): пуст   V = -0.2667   |E| = 0.07111 ← 180°");
  EXPECT_EQ(FourDigits(1234.56), "1235");
  EXPECT_EQ(FourDigits(12.3456), "12.35");
  EXPECT_EQ(FourDigits(-0.000123456), "-0.0001235");
}

TEST_F(FieldReadoutTest, NoReadoutWithoutASourceOrWhileTheProgramDraws) {
  FieldReadout r;
  EXPECT_FALSE(ReadoutAt(100, 100, r));
  SetReadoutSource(FieldReadoutAt);
  EXPECT_TRUE(ReadoutAt(100, 100, r));
  EXPECT_FALSE(ReadoutAt(640, 100, r));
  TellHint(Hint::Drawing);
  EXPECT_FALSE(ReadoutAt(100, 100, r)) << "never while a fan or a line is being drawn";
  TellHint(Hint::FieldLines);
  EXPECT_TRUE(ReadoutAt(100, 100, r));
}

// The strip shows 80 characters of the console font a line, the help page 80 by 25
// over the picture: every text fits, and every text drawn holds only characters of
// code page 866.
TEST(TextsTableTest, EveryTextFitsWhereItIsShown) {
  for (const Language language : {Language::Russian, Language::English}) {
    for (int i = 0; i < static_cast<int>(TextId::Count); ++i) {
      const TextId id = static_cast<TextId>(i);
      const std::string text = Text(id, language);
      EXPECT_FALSE(text.empty()) << i;
      // From the usage on, the command line's texts: printed on the terminal in UTF-8.
      if (i >= static_cast<int>(TextId::WindowUsage)) continue;
      const auto bytes = Utf8ToCp866(text);
      ASSERT_TRUE(bytes.has_value()) << text;
      if (id == TextId::HelpPage) {
        std::istringstream lines(*bytes);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 78u) << Cp866ToUtf8(line);
        EXPECT_LE(count, 23);
      } else {
        EXPECT_LE(bytes->size(), 78u) << text;
      }
    }
  }
  Language language;
  EXPECT_TRUE(ParseLanguage("en", language));
  EXPECT_EQ(language, Language::English);
  EXPECT_FALSE(ParseLanguage("EN", language));
  EXPECT_FALSE(ParseLanguage("", language));
  EXPECT_STREQ(LanguageCode(Language::Russian), "ru");
}

}  // namespace
