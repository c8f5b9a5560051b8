// SPDX-License-Identifier: MIT
// The field-line fan: its seeds and their order, the step's sign around each charge,
// the glyphs on top, the release wait, and the same Line calls on any number of
// threads.
#include <gtest/gtest.h>

#include <random>

#include "platform/headless/backend.h"
#include "platform/mouse.h"
#include "tests/field_test_support.h"

namespace {

class FanTest : public FieldTest {
 protected:
  // Runs the fan with the step as the field-line mode sets it; a released button.
  std::vector<std::string> Fan(int threads = 0) {
    Script("mouse 100 100 0\n");
    TraceThreads = threads;
    StepLength = 0.1L;
    CallLogClear();
    DrawFieldLineFan();
    return CallLogLines();
  }
  // The Line calls of the traces: those before the first glyph's colour.
  static std::vector<Segment> TraceLines(const std::vector<std::string>& log) {
    std::vector<Segment> lines;
    for (const std::string& line : log) {
      if (line.rfind("SetColor", 0) == 0) break;
      Segment s{};
      if (std::sscanf(line.c_str(), "Line %d %d %d %d", &s[0], &s[1], &s[2], &s[3]) == 4) lines.push_back(s);
    }
    return lines;
  }
  static bool Outside(int x, int y) { return !(0 < x && x < 620 && 0 < y && y < 342); }
};

TEST_F(FanTest, LoneChargeGetsEightTracesBelowAboveLeftRight) {
  for (int q : {1, -1}) {
    Charges({{15, 9, q}});
    const auto traces = Polylines(TraceLines(Fan()));
    ASSERT_EQ(traces.size(), 8u) << q;
    // Seeds (15, 9.1) twice, (15, 8.9) twice, then (14.9, 9), (15.1, 9) twice over.
    const std::pair<int, int> starts[] = {{300, 164}, {300, 164}, {300, 160}, {300, 160},
                                          {298, 162}, {302, 162}, {298, 162}, {302, 162}};
    for (size_t t = 0; t < 8; ++t) {
      EXPECT_EQ(traces[t].front()[0], starts[t].first) << q << " trace " << t;
      EXPECT_EQ(traces[t].front()[1], starts[t].second) << q << " trace " << t;
      // Straight out to the edge of the drawing area.
      const Segment& last = traces[t].back();
      EXPECT_TRUE(Outside(last[2], last[3])) << q << " trace " << t;
      for (const Segment& s : traces[t]) {
        if (t < 4) {
          EXPECT_EQ(s[2], 300);
        } else {
          EXPECT_EQ(s[3], 162);
        }
      }
    }
    EXPECT_EQ(traces[0].back()[3], 342);  // below to the bottom edge
    EXPECT_LE(traces[2].back()[3], 0);    // above to the top edge
    EXPECT_LE(traces[4].back()[2], 0);
    EXPECT_GE(traces[5].back()[2], 620);
    EXPECT_EQ(Extended(StepLength), Extended(Real6(0.1L)));
  }
  // A negative charge gets the same lines, traced with the opposite step.
  Charges({{15, 9, 1}});
  const auto positive = TraceLines(Fan());
  Charges({{15, 9, -1}});
  EXPECT_EQ(TraceLines(Fan()), positive);
}

TEST_F(FanTest, EachStrengthGetsFourTimesItsDirectionsEachTracedTwice) {
  for (int q : {-4, -3, 2, 4}) {
    Charges({{15, 9, q}});
    const auto traces = Polylines(TraceLines(Fan()));
    ASSERT_EQ(traces.size(), size_t(8 * std::abs(q))) << q;
    // The traces of k and of 2a - k start from the same four seeds, each twice.
    for (const auto& trace : traces) EXPECT_TRUE(Outside(trace.back()[2], trace.back()[3])) << q;
  }
}

TEST_F(FanTest, TwoEqualChargesSwingAtTheirMidpoint) {
  Charges({{10, 9, 1}, {14, 9, 1}});
  const auto traces = Polylines(TraceLines(Fan()));
  ASSERT_EQ(traces.size(), 16u);
  // The seeds (10.1, 9) are the second and fourth of the last angle of charge 1,
  // the seeds (13.9, 9) the first and third of charge 2.
  for (size_t t = 0; t < 16; ++t) {
    const bool swings = t == 5 || t == 7 || t == 12 || t == 14;
    if (swings) {
      EXPECT_EQ(traces[t].size(), size_t(FieldLineStepLimit)) << t;
      EXPECT_LE(std::abs(traces[t].back()[2] - 240), 2) << t;
    } else {
      EXPECT_TRUE(Outside(traces[t].back()[2], traces[t].back()[3])) << t;
    }
  }
}

TEST_F(FanTest, OppositeChargesOnARowAreJoinedFromBothEnds) {
  Charges({{10, 9, 1}, {20, 9, -1}});
  const auto traces = Polylines(TraceLines(Fan()));
  ASSERT_EQ(traces.size(), 16u);
  // From (10.1, 9) into the box of (20, 9), and from (19.9, 9) into the box of (10, 9).
  for (size_t t : {5u, 7u}) {
    EXPECT_EQ(traces[t].front()[0], 202);
    EXPECT_EQ(traces[t].back()[3], 162);
    EXPECT_LE(std::abs(traces[t].back()[2] - 400), 3) << t;
  }
  for (size_t t : {12u, 14u}) {
    EXPECT_EQ(traces[t].front()[0], 398);
    EXPECT_LE(std::abs(traces[t].back()[2] - 200), 3) << t;
  }
  // Outward along the row to the edges.
  for (size_t t : {4u, 6u}) EXPECT_LE(traces[t].back()[2], 0) << t;
  for (size_t t : {13u, 15u}) EXPECT_GE(traces[t].back()[2], 620) << t;
}

TEST_F(FanTest, StepLengthIsPositiveAgainAfterTheFan) {
  const std::vector<std::vector<std::array<int, 3>>> tables = {
      {{10, 9, 1}}, {{10, 9, -1}}, {{10, 9, -2}, {20, 9, 3}}, {{10, 9, 2}, {20, 9, -3}}, {{5, 5, 4}, {25, 15, 4}}};
  for (const auto& table : tables) {
    ResetChargeTable();
    for (const auto& c : table) AddCharge(c[0], c[1], c[2]);
    for (int threads : {1, 0}) {
      Fan(threads);
      EXPECT_EQ(StepLength, Real6(0.1L)) << table.size() << " charges, last " << table.back()[2];
    }
  }
}

TEST_F(FanTest, GlyphsComeAfterTheLinesAndTheCursorAfterTheRelease) {
  Charges({{10, 9, 2}, {20, 9, -1}, {15, 4, 3}});
  Script("mouse 100 100 1\nmouse 101 100 1\nmouse 102 100 1\nmouse 103 100 0\n");
  StepLength = 0.1L;
  CallLogClear();
  DrawFieldLineFan();
  const std::vector<std::string>& log = CallLogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "MouseHide");
  EXPECT_EQ(log.back(), "MouseShow");
  EXPECT_EQ(HeadlessEventsLeft(), 0u);  // every sample up to the release was read
  std::vector<std::string> pies;
  for (const std::string& line : log) {
    if (line.rfind("PieSlice", 0) == 0) pies.push_back(line);
  }
  EXPECT_EQ(pies, (std::vector<std::string>{"PieSlice 200 162 0 360 8", "PieSlice 400 162 0 360 4",
                                            "PieSlice 300 72 0 360 12"}));
  // Nothing but trace lines before the first glyph.
  size_t firstGlyph = 0;
  while (log[firstGlyph].rfind("SetColor", 0) != 0) ++firstGlyph;
  for (size_t i = 1; i < firstGlyph; ++i) ASSERT_EQ(log[i].rfind("Line ", 0), 0u) << log[i];
}

// The arrangements on which the fan on threads must draw exactly what the fan one
// trace after the other draws.
std::vector<std::vector<std::array<int, 3>>> FanArrangements() {
  std::vector<std::vector<std::array<int, 3>>> tables;
  std::vector<std::array<int, 3>> heaviest;
  for (int row = 2; row <= 18; row += 4) {
    for (int column = 3; column <= 28; column += 5) heaviest.push_back({column, row, 4});
  }
  tables.push_back(heaviest);
  std::mt19937 random(6);
  for (int n : {1, 2, 5, 12, 30}) {
    std::vector<std::array<int, 3>> table;
    while (static_cast<int>(table.size()) < n) {
      const int c = MinColumn + static_cast<int>(random() % 29), r = MinRow + static_cast<int>(random() % 17);
      int q = 1 + static_cast<int>(random() % 4);
      if (random() & 1) q = -q;
      bool taken = false;
      for (const auto& e : table) taken |= e[0] == c && e[1] == r;
      if (!taken) table.push_back({c, r, q});
    }
    tables.push_back(table);
  }
  return tables;
}

TEST_F(FanTest, FanOnThreadsMakesTheSequentialFansLineCalls) {
  for (const auto& table : FanArrangements()) {
    ResetChargeTable();
    for (const auto& c : table) AddCharge(c[0], c[1], c[2]);
    const std::vector<std::string> sequential = Fan(1);
    ASSERT_GT(sequential.size(), 8u * table.size());
    for (int threads : {2, 3, 8, 0}) {
      const std::vector<std::string> parallel = Fan(threads);
      ASSERT_EQ(parallel.size(), sequential.size()) << table.size() << " charges, " << threads << " threads";
      EXPECT_TRUE(parallel == sequential) << table.size() << " charges, " << threads << " threads";
    }
  }
}

TEST_F(FanTest, FanWithoutGraphicsEndsTheProgramAtItsFirstLine) {
  // Graphics that could not start end the program at the first drawing call, on any
  // number of threads; the workers are stopped and joined.
  Charges({{10, 9, 4}, {20, 9, -4}});
  CloseGraph();
  HeadlessSetNoGraphics(true);
  int16_t driver = VGA, mode = VGAMed;
  InitGraph(driver, mode, "");
  for (int threads : {1, 4}) {
    Script("mouse 100 100 0\n");
    TraceThreads = threads;
    CallLogClear();
    const int code = ExitCodeOf([] { DrawFieldLineFan(); });
    EXPECT_EQ(code, 1) << threads;
    int lines = 0;
    for (const std::string& line : CallLogLines()) lines += line.rfind("Line ", 0) == 0;
    EXPECT_EQ(lines, 1) << threads;
  }
  HeadlessSetNoGraphics(false);
}

}  // namespace
