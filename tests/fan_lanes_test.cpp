// SPDX-License-Identifier: MIT
// The fan's lanes against the plain extended step, bit for bit, at every width the
// machine has: random arrangements and points, lattices where sums cancel and
// offsets vanish, points on and next to nodes, and whole traces of the heaviest fan.
#include <gtest/gtest.h>

#include <random>

#include "charges/charge_table.h"
#include "field/exact_step.h"
#include "field/fan_lanes.h"
#include "field/trace_segments.h"

namespace {

#ifdef NDEBUG
constexpr long Scale = 10;  // optimised builds run ten times the cases
#else
constexpr long Scale = 1;
#endif

const Real6 Steps[] = {Real6(0.1L), Real6(-0.1L), Real6(0.01L), Real6(-0.01L)};

class FanLanesTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { FanLaneWidth = GetParam(); }
  void TearDown() override {
    FanLaneWidth = 0;
    ResetChargeTable();
  }
  // Steps lanes from the points; each lane that the lanes do not give up on must
  // have the plain step's next point, and be flagged near a charge where the plain
  // step runs into one. Counts the lanes compared.
  ::testing::AssertionResult SameSteps(const TraceCharges& charges, TraceKind kind, const Real6* x, const Real6* y,
                                       const Real6* h) {
    double dx[4], dy[4], dh[4], nx[4], ny[4];
    for (int l = 0; l < 4; ++l) {
      dx[l] = x[l].AsDouble();
      dy[l] = y[l].AsDouble();
      dh[l] = h[l].AsDouble();
    }
    const LanesStepped stepped = StepFanLanes(charges, kind, dx, dy, dh, nx, ny);
    const int lanes = FanLanes() == 4 ? 4 : 2;
    for (int l = 0; l < lanes; ++l) {
      Real6 ex, ey;
      const TraceStepResult exact = ExactTraceStep(charges, x[l], y[l], h[l], kind, ex, ey);
      if (stepped.scalar >> l & 1) {
        ++scalarLanes;
        continue;
      }
      ++compared;
      if (exact != StepMade && exact != StepIntoCharge) {
        return ::testing::AssertionFailure() << "lane " << l << " not given up on where the plain step gives "
                                             << int(exact);
      }
      if (nx[l] != ex.AsDouble() || ny[l] != ey.AsDouble()) {
        return ::testing::AssertionFailure() << "lane " << l << ": next point " << nx[l] << " " << ny[l] << " for "
                                             << ex.AsDouble() << " " << ey.AsDouble() << " from " << dx[l] << " "
                                             << dy[l];
      }
      if (exact == StepIntoCharge && !(stepped.nearCharge >> l & 1)) {
        return ::testing::AssertionFailure() << "lane " << l << " runs into a charge without the flag";
      }
    }
    return ::testing::AssertionSuccess();
  }
  long compared = 0;
  long scalarLanes = 0;
};

void RandomTable(std::mt19937_64& random, int n) {
  ResetChargeTable();
  while (ChargeCount < n) {
    const int c = MinColumn + static_cast<int>(random() % 29), r = MinRow + static_cast<int>(random() % 17);
    int q = 1 + static_cast<int>(random() % 4);
    if (random() & 1) q = -q;
    if (FindCharge(c, r) == 0) AddCharge(c, r, q);
  }
}

TEST_P(FanLanesTest, RandomPointsMatchThePlainStep) {
  std::mt19937_64 random(7);
  TraceCharges charges;
  for (int n : {1, 2, 5, 17, 30}) {
    RandomTable(random, n);
    TakeTraceCharges(charges);
    for (long k = 0; k < 2000 * Scale; ++k) {
      Real6 x[4], y[4], h[4];
      for (int l = 0; l < 4; ++l) {
        // Pixels and points between them, inside the drawing area.
        x[l] = Real6(Extended(1 + random() % 6180) / 200);
        y[l] = Real6(Extended(1 + random() % 3410) / 180);
        h[l] = Steps[random() % 4];
      }
      ASSERT_TRUE(SameSteps(charges, (k & 1) ? FieldLine : Equipotential, x, y, h)) << n << " charges, case " << k;
    }
  }
  // Nearly every lane is taken by the lanes themselves.
  EXPECT_GT(compared, 20 * scalarLanes);
}

TEST_P(FanLanesTest, LatticesAndSpecialPointsMatchThePlainStep) {
  TraceCharges charges;
  ResetChargeTable();
  for (int row = 2; row <= 18; row += 4) {
    for (int column = 3; column <= 28; column += 5) AddCharge(column, row, (row + column) % 3 == 0 ? -4 : 4);
  }
  TakeTraceCharges(charges);
  for (int px = 1; px < 620; px += 3) {
    for (int py = 1; py < 342; py += 36) {
      Real6 x[4], y[4], h[4];
      for (int l = 0; l < 4; ++l) {
        x[l] = Extended(px) / 20;
        y[l] = Extended(py + 9 * l) / 18;
        h[l] = Steps[(px + l) % 4];
      }
      ASSERT_TRUE(SameSteps(charges, (px & 1) ? FieldLine : Equipotential, x, y, h)) << px << " " << py;
    }
  }
  // On a node, at the zero of two equal charges, next to a node: given up on or the
  // plain step's point.
  ResetChargeTable();
  AddCharge(10, 9, 1);
  AddCharge(14, 9, 1);
  TakeTraceCharges(charges);
  const Real6 x[4] = {Real6(10.0L), Real6(12.0L), Real6(10.05L), Real6(10.0L + 0x1p-30L)};
  const Real6 y[4] = {Real6(9.0L), Real6(9.0L), Real6(9.0L), Real6(9.0L - 0x1p-20L)};
  for (TraceKind kind : {FieldLine, Equipotential}) {
    for (const Real6& step : Steps) {
      const Real6 h[4] = {step, step, step, step};
      EXPECT_TRUE(SameSteps(charges, kind, x, y, h));
    }
  }
}

TEST_P(FanLanesTest, SumsThatCancelMatchThePlainStep) {
  // Arrangements symmetric about column 12 or row 9: on the axis a component's
  // sum cancels to a few units of its terms' last bits, next to it to fewer.
  struct Arrangement {
    const char* name;
    int charges[4][3];  // column, row, strength (0: none)
  };
  const Arrangement arrangements[] = {
      {"a pair", {{10, 9, 1}, {14, 9, 1}}},
      {"an opposite pair", {{10, 9, 3}, {14, 9, -3}}},
      {"a square", {{10, 7, 4}, {14, 7, 4}, {10, 11, 4}, {14, 11, 4}}},
      {"a square of both signs", {{10, 7, 2}, {14, 7, -2}, {10, 11, -2}, {14, 11, 2}}},
  };
  TraceCharges charges;
  for (const Arrangement& arrangement : arrangements) {
    ResetChargeTable();
    for (const auto& c : arrangement.charges) {
      if (c[2] != 0) AddCharge(c[0], c[1], c[2]);
    }
    TakeTraceCharges(charges);
    for (int k = 0; k <= 36; ++k) {
      // The axes, and points 2^-k off them.
      const Extended off = k == 0 ? Extended(0) : Extended(1) / Extended(static_cast<double>(1LL << k));
      for (int along = 0; along < 24; ++along) {
        const Extended t = Extended(3 + along) / 4;
        const Real6 x[4] = {Real6(Extended(12) + off), Real6(Extended(12) - off), Real6(Extended(7) + t),
                            Real6(Extended(5) + t)};
        const Real6 y[4] = {Real6(Extended(4) + t), Real6(Extended(6) + t), Real6(Extended(9) + off),
                            Real6(Extended(9) - off)};
        for (TraceKind kind : {FieldLine, Equipotential}) {
          const Real6 h[4] = {Steps[along % 4], Steps[(along + 1) % 4], Steps[(along + 2) % 4], Steps[(along + 3) % 4]};
          ASSERT_TRUE(SameSteps(charges, kind, x, y, h)) << arrangement.name << ", 2^-" << k << ", point " << along;
        }
      }
    }
  }
  EXPECT_GT(compared, 20 * scalarLanes);
}

TEST_P(FanLanesTest, EveryStepOfTheHeaviestFanMatchesThePlainStep) {
  // The traces of 30 charges of +4 from a seed next to every charge, walked by the
  // plain step, every point stepped by the lanes as well.
  ResetChargeTable();
  for (int row = 2; row <= 18; row += 4) {
    for (int column = 3; column <= 28; column += 5) AddCharge(column, row, 4);
  }
  TraceCharges charges;
  TakeTraceCharges(charges);
  std::vector<Real6> xs, ys;
  for (int i = 0; i < charges.count; ++i) {
    Real6 x = Extended(charges.X[i]) + 0.1L, y = Extended(charges.Y[i]) + (i % 3) / 20.0L;
    const Real6 h = -0.1L;
    TraceWalk walk(x, y, FieldLine);
    while (walk.WantsStep()) {
      xs.push_back(Real6(Extended(walk.X())));
      ys.push_back(Real6(Extended(walk.Y())));
      Real6 ex, ey;
      const TraceStepResult result = ExactTraceStep(charges, xs.back(), ys.back(), h, FieldLine, ex, ey);
      if (!walk.Took(result, ex.AsDouble(), ey.AsDouble(), [](int, int, int, int) {})) break;
    }
  }
  ASSERT_GT(xs.size(), 1000u);
  const Real6 h[4] = {Real6(-0.1L), Real6(-0.1L), Real6(-0.1L), Real6(-0.1L)};
  for (size_t k = 0; k + 4 <= xs.size(); k += 3) {
    ASSERT_TRUE(SameSteps(charges, FieldLine, &xs[k], &ys[k], h)) << "point " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, FanLanesTest, ::testing::Values(2, 4), [](const auto& info) {
  return "lanes" + std::to_string(info.param);
});

}  // namespace
