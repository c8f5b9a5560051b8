// SPDX-License-Identifier: MIT
// The line tracer: its stop rules, its directions and its closure, through direct
// calls with the call log on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/screen.h"
#include "tests/field_test_support.h"

namespace {

class TraceLineTest : public FieldTest {};

TEST_F(TraceLineTest, DistanceIsTheRoundedEuclideanDistance) {
  EXPECT_EQ(Extended(Distance(0.0L, 0.0L, 3.0L, 4.0L)), 5.0L);
  EXPECT_EQ(Extended(Distance(3.0L, 4.0L, 0.0L, 0.0L)), 5.0L);
  EXPECT_EQ(Distance(1.0L, 1.0L, 2.0L, 2.0L), Real6(Sqrt(Extended(2))));
  EXPECT_EQ(Extended(Distance(7.0L, 7.0L, 7.0L, 7.0L)), 0.0L);
  // The differences are taken from the stored values and squared in extended.
  const Real6 a = 0.1L, b = 0.3L;
  const Extended d = Extended(b) - Extended(a);
  EXPECT_EQ(Distance(a, a, b, b), Real6(Sqrt(d * d + d * d)));
}

TEST_F(TraceLineTest, StartOutsideTheDrawingAreaDrawsNothing) {
  Charges({{15, 9, 1}});
  struct Start {
    int px, py;
  };
  // Pixel columns 1..619 and rows 1..341 are inside.
  const Start outside[] = {{0, 100}, {620, 100}, {630, 100}, {700, 100}, {100, 0},
                           {100, 342}, {100, 349}, {-5, 100}, {100, -3}};
  for (const Start& s : outside) {
    for (TraceKind kind : {FieldLine, Equipotential}) {
      for (Extended step : {0.1L, -0.1L, 0.01L}) {
        EXPECT_TRUE(TraceFromPixel(s.px, s.py, kind, step).empty()) << s.px << " " << s.py << " kind " << kind;
      }
    }
  }
  // Just inside, a line is drawn.
  EXPECT_FALSE(TraceFromPixel(619, 100, FieldLine, 0.1L).empty());
  EXPECT_FALSE(TraceFromPixel(100, 341, FieldLine, 0.1L).empty());
  EXPECT_FALSE(TraceFromPixel(1, 1, FieldLine, 0.1L).empty());
}

TEST_F(TraceLineTest, StartOnANodeDrawsNothing) {
  Charges({{10, 9, 2}, {20, 5, -3}, {25, 15, 1}});
  for (int i = 1; i <= ChargeCount; ++i) {
    for (TraceKind kind : {FieldLine, Equipotential}) {
      for (Extended step : {0.1L, -0.1L, 0.01L, -0.01L}) {
        EXPECT_TRUE(TraceFromPixel(20 * ChargeTable.X[i], 18 * ChargeTable.Y[i], kind, step).empty()) << i;
      }
    }
  }
  // One pixel off the node the line is drawn (leaving the charge; toward it the first
  // step already lands in its box).
  EXPECT_FALSE(TraceFromPixel(201, 162, FieldLine, -0.1L).empty());
  EXPECT_TRUE(TraceFromPixel(201, 162, FieldLine, 0.1L).empty());
  EXPECT_FALSE(TraceFromPixel(201, 162, Equipotential, 0.01L).empty());
}

TEST_F(TraceLineTest, FieldLineIntoAChargeLeavesTheStepIntoItsBoxUndrawn) {
  Charges({{15, 9, 1}});
  // From two units right of the charge, toward it along the row.
  const std::vector<Segment> lines = TraceFrom(17, 9, FieldLine, 0.1L);
  ASSERT_TRUE(Connected(lines));
  // 16.9, 16.8, ... 15.1 are drawn; the step to 15.0 lands in the box.
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines.front(), (Segment{340, 162, 338, 162}));
  EXPECT_EQ(lines.back(), (Segment{304, 162, 302, 162}));

  // Off the row the line bends into the node; its last point lies within one step of
  // the box, under the glyph (radius 4 pixels).
  for (const auto& [x, y] : std::vector<std::pair<Extended, Extended>>{{17, 10}, {13.3L, 7.2L}, {15.05L, 11}}) {
    const std::vector<Segment> bent = TraceFrom(x, y, FieldLine, 0.1L);
    ASSERT_FALSE(bent.empty());
    ASSERT_LT(bent.size(), 3000u);
    const int ex = bent.back()[2] - 300, ey = bent.back()[3] - 162;
    EXPECT_LE(std::abs(ex), 3) << double(x) << " " << double(y);  // 0.05 + 0.1 units
    EXPECT_LE(std::abs(ey), 3) << double(x) << " " << double(y);
    EXPECT_GT(std::max(std::abs(ex), std::abs(ey)), 0);  // the node itself is never reached
  }
}

TEST_F(TraceLineTest, ChargeBoxIncludesItsBoundary) {
  // The box test is nearest(nx x 10) = 10 X: halves go to the even neighbour, so a
  // next point exactly 0.05 from the node is inside the box. From x = 15.15 a step of
  // 0.1 toward the charge lands on 15.05 (as stored): the line is not drawn at all.
  Charges({{15, 9, 1}});
  const Real6 start = 15.15L;
  const Real6 next = Extended(start) - Extended(Real6(0.1L));
  ASSERT_EQ(Nearest(Extended(next) * 10), 150);
  EXPECT_TRUE(TraceFrom(Extended(start), 9, FieldLine, 0.1L).empty());
  // From 15.25 the first step (to 15.15) is drawn, the second is not.
  EXPECT_EQ(TraceFrom(15.25L, 9, FieldLine, 0.1L).size(), 1u);
}

TEST_F(TraceLineTest, FieldLineSwingsAtTheMidpointOfTwoEqualChargesUntilItsLimit) {
  Charges({{10, 9, 1}, {14, 9, 1}});
  // Along the field, away from both positive charges, into the midpoint (12, 9).
  for (Extended start : {10.1L, 13.9L, 11.0L}) {
    const std::vector<Segment> lines = TraceFrom(start, 9, FieldLine, -0.1L);
    EXPECT_EQ(lines.size(), size_t(FieldLineStepLimit)) << double(start);
    EXPECT_TRUE(Connected(lines));
    // The last segments swing across the midpoint, pixel 240.
    for (size_t i = lines.size() - 10; i < lines.size(); ++i) {
      EXPECT_LE(std::abs(lines[i][2] - 240), 2);
      EXPECT_EQ(lines[i][3], 162);
    }
  }
  // Two equal negative charges the other way round.
  Charges({{10, 9, -2}, {14, 9, -2}});
  EXPECT_EQ(TraceFrom(10.1L, 9, FieldLine, 0.1L).size(), size_t(FieldLineStepLimit));
}

TEST_F(TraceLineTest, ZeroFieldEndsTheTraceWithoutDrawing) {
  // The midpoint of two equal charges of the same sign: a click reaches it exactly.
  struct Case {
    std::array<int, 3> a, b;
    int px, py;
  };
  const Case cases[] = {
      {{10, 9, 1}, {14, 9, 1}, 240, 162},   // on a row
      {{10, 5, -3}, {10, 9, -3}, 200, 126}, // on a column
      {{6, 4, 2}, {8, 6, 2}, 140, 90},      // on a diagonal
  };
  for (const Case& c : cases) {
    Charges({c.a, c.b});
    for (TraceKind kind : {FieldLine, Equipotential}) {
      for (Extended step : {0.1L, -0.1L, 0.01L, -0.01L}) {
        EXPECT_TRUE(TraceFromPixel(c.px, c.py, kind, step).empty()) << c.px << " " << c.py << " " << kind;
      }
    }
  }
  // Four charges whose fields cancel at the centre of their square.
  Charges({{16, 8, 1}, {20, 8, -1}, {16, 12, -1}, {20, 12, 1}});
  EXPECT_TRUE(TraceFromPixel(360, 180, FieldLine, 0.1L).empty());
  EXPECT_TRUE(TraceFromPixel(360, 180, Equipotential, 0.01L).empty());
}

TEST_F(TraceLineTest, FirstDirectionOfEachKindAndSign) {
  // The first segment that moves a pixel, from two units right of a lone charge.
  struct Case {
    int q;
    TraceKind kind;
    Extended step;
    int dx, dy;  // signs of the first move
  };
  const Case cases[] = {
      {1, FieldLine, 0.1L, -1, 0},        // toward the positive charge
      {1, FieldLine, -0.1L, 1, 0},        // away from it
      {-1, FieldLine, 0.1L, 1, 0},        // away from the negative charge
      {-1, FieldLine, -0.1L, -1, 0},      // toward it
      {1, Equipotential, 0.01L, 0, 1},    // down the screen: clockwise
      {1, Equipotential, -0.01L, 0, -1},
      {-1, Equipotential, 0.01L, 0, -1},  // up: anticlockwise
      {-1, Equipotential, -0.01L, 0, 1},
  };
  for (const Case& c : cases) {
    Charges({{15, 9, c.q}});
    const std::vector<Segment> lines = TraceFrom(17, 9, c.kind, c.step);
    ASSERT_FALSE(lines.empty());
    auto moved = std::find_if(lines.begin(), lines.end(), [](const Segment& s) { return s[0] != s[2] || s[1] != s[3]; });
    ASSERT_NE(moved, lines.end());
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign((*moved)[2] - (*moved)[0]), c.dx) << c.q << " " << c.kind << " " << double(c.step);
    EXPECT_EQ(sign((*moved)[3] - (*moved)[1]), c.dy) << c.q << " " << c.kind << " " << double(c.step);
  }
  // The field line with h = -0.1 runs right along the row to the edge of the area.
  Charges({{15, 9, 1}});
  const std::vector<Segment> out = TraceFrom(17, 9, FieldLine, -0.1L);
  EXPECT_EQ(out.back()[2], 620);
  for (const Segment& s : out) EXPECT_EQ(s[3], 162);
}

// Whether the end of segment i lies within the closure tolerance of the start.
bool NearStart(const Segment& s, int startX, int startY) {
  return std::abs(s[2] - startX) < ClosureTolerance && std::abs(s[3] - startY) < ClosureTolerance;
}

TEST_F(TraceLineTest, EquipotentialAroundALoneChargeClosesWithinTwentyPixels) {
  Charges({{15, 9, 1}});
  for (Extended step : {0.01L, -0.01L}) {
    const std::vector<Segment> lines = TraceFrom(17, 9, Equipotential, step);
    ASSERT_TRUE(Connected(lines));
    ASSERT_GT(lines.size(), size_t(ClosureMinSteps + 1));
    ASSERT_LT(lines.size(), 1300u);  // a circle of radius 2 is about 1257 steps round
    const int startX = 340, startY = 162;
    EXPECT_TRUE(NearStart(lines.back(), startX, startY));
    // No segment after the 200th but the last ended near the start: the first one that does ends the trace.
    for (size_t i = ClosureMinSteps; i + 1 < lines.size(); ++i) EXPECT_FALSE(NearStart(lines[i], startX, startY)) << i;
    // It ends short of the start: the last point lies 19 pixels or less from it, not on it.
    EXPECT_NE(lines.back()[3], startY);
  }
}

TEST_F(TraceLineTest, EquipotentialLoopWithinTheToleranceEndsAfterItsTwoHundredAndFirstSegment) {
  Charges({{15, 9, -2}});
  // 0.3 units from the charge the whole loop lies within 20 pixels of the start.
  const std::vector<Segment> lines = TraceFrom(15.3L, 9, Equipotential, 0.01L);
  EXPECT_EQ(lines.size(), size_t(ClosureMinSteps + 1));
  EXPECT_TRUE(Connected(lines));
}

TEST_F(TraceLineTest, NeverEndingEquipotentialEndsAndDrawsWhatTheFullLineDraws) {
  // The first trace of this click settles on a swing around the centre of the square,
  // where the field vanishes, and never closes.
  Charges({{16, 8, 1}, {20, 8, -1}, {16, 12, -1}, {20, 12, 1}});
  const Real6 x = 360.0L / 20, y = 100.0L / 18;
  TraceCharges charges;
  TakeTraceCharges(charges);
  auto countSegments = [&](Extended step, ExactReturn exactReturn) {
    const Real6 h = step;
    long n = 0;
    TraceSegments(charges, x, y, Equipotential, h, [&](int, int, int, int) { ++n; }, exactReturn);
    return n;
  };
  EXPECT_EQ(countSegments(0.01L, ExactReturn::Traced), EquipotentialStepLimit);
  const long away = countSegments(-0.01L, ExactReturn::Traced);  // the other way it leaves the area
  EXPECT_LT(away, 10000);
  const long early = countSegments(0.01L, ExactReturn::Ends);
  EXPECT_LT(early, 10000);
  EXPECT_EQ(countSegments(-0.01L, ExactReturn::Ends), away);

  // Ending at the exact return changes no pixel of the picture: the program's own
  // trace against the whole line drawn the same way.
  CallLogStop();
  auto picture = [&](bool whole) {
    ClearDevice();
    SetColor(14);
    for (Extended step : {0.01L, -0.01L}) {
      StepLength = step;
      if (whole) {
        TraceSegments(charges, x, y, Equipotential, StepLength,
                      [](int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2); }, ExactReturn::Traced);
      } else {
        TraceLine(x, y, Equipotential);
      }
    }
    return std::vector<uint8_t>(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight);
  };
  const std::vector<uint8_t> full = picture(true);
  const std::vector<uint8_t> cut = picture(false);
  EXPECT_GT(std::count(full.begin(), full.end(), 14), 100);
  EXPECT_TRUE(full == cut);
}

TEST_F(TraceLineTest, TracerChangesNoDrawingStateAndReadsTheCurrentColour) {
  Charges({{15, 9, 1}});
  SetColor(14);
  CallLogClear();
  StepLength = 0.1L;
  TraceLine(Real6(17.0L), Real6(9.0L), FieldLine);
  for (const std::string& line : CallLogLines()) EXPECT_EQ(line.rfind("Line ", 0), 0u) << line;
  EXPECT_EQ(Extended(StepLength), Extended(Real6(0.1L)));
  EXPECT_EQ(Screen[162][320], 14);
}

}  // namespace
