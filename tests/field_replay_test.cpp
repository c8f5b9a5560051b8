// SPDX-License-Identifier: MIT
// The tracer and the fan through the headless runner: a whole session draws the
// very Line calls that direct calls of the fan and the tracer make.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app_session.h"
#include "tests/field_test_support.h"

namespace {

using namespace session;

class FieldReplayTest : public FieldTest {
 protected:
  static std::vector<std::string> LineCalls(const std::vector<std::string>& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log) {
      if (line.rfind("Line ", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  // The Line calls of the traces of a direct fan (those before the glyphs).
  std::vector<std::string> FanTraceLines() {
    Script("mouse 0 0 0\n");
    TraceThreads = 1;
    StepLength = 0.1L;
    CallLogClear();
    DrawFieldLineFan();
    std::vector<std::string> lines;
    for (const std::string& line : CallLogLines()) {
      if (line.rfind("SetColor", 0) == 0) break;
      if (line.rfind("Line ", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  // The Line calls of a click at pixel (x, y): both ways from the point.
  static std::vector<std::string> ClickLines(int x, int y, TraceKind kind, Extended step) {
    CallLogClear();
    const Real6 gx = Extended(x) / 20, gy = Extended(y) / 18;
    StepLength = step;
    TraceLine(gx, gy, kind);
    StepLength = -step;
    TraceLine(gx, gy, kind);
    return LineCalls(CallLogLines());
  }
  static bool Contains(const std::vector<std::string>& log, const std::vector<std::string>& part) {
    return std::search(log.begin(), log.end(), part.begin(), part.end()) != log.end();
  }
};

TEST_F(FieldReplayTest, SessionDrawsTheFanAndTheClickedLinesOfDirectCalls) {
  const Session run = Play(Start + PlaceCharge(8, 5, 2) + PlaceCharge(14, 9, -3) + PlaceCharge(22, 6, 1) +
                           MenuButton + Pick(2) + Click(100, 100, 1) + MenuButton + Pick(3) + Click(333, 222, 1) +
                           MenuButton);
  ASSERT_EQ(run.status, 3) << run.err;
  ASSERT_TRUE(run.hasSnapshot);
  const std::vector<std::string> drawn = LineCalls(run.log);

  Charges({{8, 5, 2}, {14, 9, -3}, {22, 6, 1}});
  const std::vector<std::string> fan = FanTraceLines();
  const std::vector<std::string> fieldClick = ClickLines(100, 100, FieldLine, 0.1L);
  const std::vector<std::string> equipotentialClick = ClickLines(333, 222, Equipotential, 0.01L);
  ASSERT_GT(fan.size(), 500u);
  ASSERT_GT(fieldClick.size(), 20u);
  ASSERT_GT(equipotentialClick.size(), 200u);
  EXPECT_TRUE(Contains(drawn, fan));
  EXPECT_TRUE(Contains(drawn, fieldClick));
  EXPECT_TRUE(Contains(drawn, equipotentialClick));

  // The last picture shows the equipotential line in yellow, the field lines in white.
  EXPECT_GT(run.CountColor(14, 0, 21, 639, 321), 100);
  EXPECT_GT(run.CountColor(15, 0, 21, 639, 321), 1000);
  int x1, y1, x2, y2;
  ASSERT_EQ(std::sscanf(equipotentialClick[equipotentialClick.size() / 2].c_str(), "Line %d %d %d %d", &x1, &y1, &x2, &y2), 4);
  EXPECT_EQ(run.Pixel(x2, y2), 14);
}

}  // namespace
