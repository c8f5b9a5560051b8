// SPDX-License-Identifier: MIT
// A fixture for the tracer and the fan: headless graphics started, the call log in
// memory, an empty charge table, and helpers that read the drawn segments back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "charges/charge_table.h"
#include "field/field_line_fan.h"
#include "field/trace_line.h"
#include "field/exact_step.h"
#include "field/fan_lanes.h"
#include "field/trace_segments.h"
#include "field/trace_threads.h"
#include "field/trace_step.h"
#include "platform/call_log.h"
#include "platform/graphics.h"
#include "tests/platform_fixture.h"

using Segment = std::array<int, 4>;  // x1 y1 x2 y2

class FieldTest : public GraphicsPlatformTest {
 protected:
  void SetUp() override {
    GraphicsPlatformTest::SetUp();
    ResetChargeTable();
    StepLength = 0.1L;
    TraceThreads = 0;
    FanLaneWidth = 0;
  }
  void TearDown() override {
    ResetChargeTable();
    TraceThreads = 0;
    FanLaneWidth = 0;
    StepLength = 0.0L;
    GraphicsPlatformTest::TearDown();
  }
  static void Charges(std::initializer_list<std::array<int, 3>> charges) {
    ResetChargeTable();
    for (const auto& c : charges) ASSERT_NE(AddCharge(c[0], c[1], c[2]), 0);
  }
  // The segments of every Line call logged so far, in order.
  static std::vector<Segment> Lines() {
    std::vector<Segment> lines;
    for (const std::string& line : CallLogLines()) {
      Segment s{};
      if (std::sscanf(line.c_str(), "Line %d %d %d %d", &s[0], &s[1], &s[2], &s[3]) == 4) lines.push_back(s);
    }
    return lines;
  }
  // Clears the log, traces through pixel (px, py) with the given step, gives the segments.
  static std::vector<Segment> TraceFromPixel(int px, int py, TraceKind kind, Extended step) {
    CallLogClear();
    StepLength = step;
    TraceLine(Real6(Extended(px) / 20), Real6(Extended(py) / 18), kind);
    return Lines();
  }
  static std::vector<Segment> TraceFrom(Extended x, Extended y, TraceKind kind, Extended step) {
    CallLogClear();
    StepLength = step;
    TraceLine(Real6(x), Real6(y), kind);
    return Lines();
  }
  // Whether each segment starts where the one before it ended.
  static bool Connected(const std::vector<Segment>& segments) {
    for (size_t i = 1; i < segments.size(); ++i) {
      if (segments[i][0] != segments[i - 1][2] || segments[i][1] != segments[i - 1][3]) return false;
    }
    return true;
  }
  // Splits connected runs of segments into polylines, one a trace.
  static std::vector<std::vector<Segment>> Polylines(const std::vector<Segment>& segments) {
    std::vector<std::vector<Segment>> runs;
    for (size_t i = 0; i < segments.size(); ++i) {
      if (i == 0 || segments[i][0] != segments[i - 1][2] || segments[i][1] != segments[i - 1][3]) runs.emplace_back();
      runs.back().push_back(segments[i]);
    }
    return runs;
  }
  // FNV-1a over the log lines, each ended by a newline.
  static uint64_t LogHash(const std::vector<std::string>& lines) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::string& line : lines) {
      for (unsigned char c : line + "\n") {
        hash ^= c;
        hash *= 0x100000001b3ULL;
      }
    }
    return hash;
  }
};
