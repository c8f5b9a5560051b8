// SPDX-License-Identifier: MIT
// The segments of one trace kept for drawing later: a trace's segments are
// connected (each starts where the one before it ended), so its points are kept.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

class TracedPath {
 public:
  // The next segment of the trace.
  void Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (points_.empty()) points_.push_back({x1, y1});
    points_.push_back({x2, y2});
  }
  // Draws the segments, in order, as Line would.
  void Draw() const { Lines(points_.data(), points_.size()); }
  size_t Segments() const { return points_.empty() ? 0 : points_.size() - 1; }

 private:
  std::vector<LinePoint> points_;
};
