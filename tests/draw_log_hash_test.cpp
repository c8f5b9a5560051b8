// SPDX-License-Identifier: MIT
// Whole pictures pinned by the hash of their draw log: a fan, and clicks of both
// kinds on a mixed arrangement. The same hashes in every build type show that the
// traced lines do not depend on the optimiser.
#include <gtest/gtest.h>

#include "field/fan_lanes.h"
#include "tests/field_test_support.h"

namespace {

class DrawLogHashTest : public FieldTest {
 protected:
  void Mixed() { Charges({{8, 5, 2}, {14, 9, -3}, {22, 6, 1}, {18, 14, -1}, {26, 12, 4}, {10, 15, -2}}); }
  // The fan on threads, its traces computed lanes at a time (1: one after the other).
  uint64_t FanHash(int threads, int lanes = 0) {
    Script("mouse 100 100 0\n");
    TraceThreads = threads;
    FanLaneWidth = lanes;
    StepLength = 0.1L;
    SetColor(15);
    CallLogClear();
    DrawFieldLineFan();
    return LogHash(CallLogLines());
  }
  // Clicks as the drawing modes make them: both ways from the clicked pixel, the
  // second trace computed on another thread while the first is drawn, or after it.
  uint64_t ClicksHash(TraceKind kind, Extended step, std::initializer_list<std::pair<int, int>> clicks,
                      int threads) {
    TraceThreads = threads;
    StepLength = step;
    CallLogClear();
    for (const auto& [x, y] : clicks) {
      const Real6 gx = Extended(x) / 20, gy = Extended(y) / 18;
      TraceBothWays(gx, gy, kind);
      EXPECT_EQ(Extended(StepLength), Extended(Real6(step)));
    }
    EXPECT_GT(Lines().size(), 500u);
    return LogHash(CallLogLines());
  }
};

TEST_F(DrawLogHashTest, FanOfAMixedArrangement) {
  Mixed();
  for (int lanes : {1, 2, 4}) {
    for (int threads : {1, 2, 0}) {
      EXPECT_EQ(FanHash(threads, lanes), 0x702e9cb5f1afe3f6ULL) << lanes << " lanes, " << threads << " threads";
    }
  }
}

TEST_F(DrawLogHashTest, HeaviestFan) {
  ResetChargeTable();
  for (int row = 2; row <= 18; row += 4) {
    for (int column = 3; column <= 28; column += 5) AddCharge(column, row, 4);
  }
  for (int lanes : {1, 2, 4}) {
    EXPECT_EQ(FanHash(0, lanes), 0x99245c5ea7d5c29bULL) << lanes << " lanes";
    EXPECT_EQ(FanHash(2, lanes), 0x99245c5ea7d5c29bULL) << lanes << " lanes";
  }
}

TEST_F(DrawLogHashTest, FieldLineClicksOfAMixedArrangement) {
  Mixed();
  for (int threads : {1, 2}) {
    EXPECT_EQ(ClicksHash(FieldLine, 0.1L, {{100, 100}, {333, 222}, {250, 30}, {610, 340}, {280, 162}, {517, 91}}, threads),
              0x4e9b21fb7b598f36ULL)
        << threads << " threads";
  }
}

TEST_F(DrawLogHashTest, EquipotentialClicksOfAMixedArrangement) {
  Mixed();
  for (int threads : {1, 2}) {
    EXPECT_EQ(ClicksHash(Equipotential, 0.01L, {{100, 100}, {333, 222}, {250, 30}, {290, 162}, {517, 91}, {180, 280}},
                         threads),
              0xe7b127fb1883c402ULL)
        << threads << " threads";
  }
}

}  // namespace
