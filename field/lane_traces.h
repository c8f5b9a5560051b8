// SPDX-License-Identifier: MIT
// Several field-line traces walked side by side, one a lane of lane_step.h: each
// lane takes the next trace when its own ends, and a lane that the lanes' step
// gives up on takes that step by the scalar step, so every trace and its path are
// the sequential trace's.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "field/fan_trace.h"
#include "field/lane_step.h"
#include "field/trace_segments.h"
#include "field/trace_step.h"
#include "field/traced_path.h"

namespace LANES_NS {

// The lanes' loop, with each lane's path being built in building[lane]. Nothing in
// it has a destructor to run if a call throws: with WebAssembly's exceptions done
// by JavaScript, every call made where one would have to run goes through a
// JavaScript trampoline, and this loop makes several calls a step.
// Not inlined, or the destructors of its caller would cover its calls.
[[gnu::noinline]] LANES_TARGET inline void WalkLanes(const TraceCharges& charges, const FanTrace* traces, TracedPath* paths,
                                   std::exception_ptr* failures, FanTraceSource& source, TracedPath* building) {
  std::optional<TraceWalk> walks[Width];
  static_assert(std::is_trivially_destructible_v<std::optional<TraceWalk>>);
  size_t trace[Width] = {};
  alignas(32) double x[Width], y[Width], h[Width], nx[Width], ny[Width];
  // Gives the lane the next trace that wants a step; false when none is left.
  auto fill = [&](int lane) {
    size_t i;
    while (source.Take(i)) {
      walks[lane].emplace(traces[i].x, traces[i].y, FieldLine);
      if (walks[lane]->WantsStep()) {
        trace[lane] = i;
        h[lane] = traces[i].h.AsDouble();
        return true;
      }
      source.Done(i);  // ended before its first step
    }
    walks[lane].reset();
    return false;
  };
  unsigned active = 0;
  for (int lane = 0; lane < Width; ++lane) active |= fill(lane) ? 1u << lane : 0u;
  while (active != 0) {
    int some = 0;
    while (!(active >> some & 1)) ++some;
    for (int lane = 0; lane < Width; ++lane) {
      // An idle lane steps a copy of a busy one, and its result is not looked at.
      const int from = active >> lane & 1 ? lane : some;
      x[lane] = walks[from]->X();
      y[lane] = walks[from]->Y();
      if (from != lane) h[lane] = h[from];
    }
    const LanesStepped flags = StepLanes(charges, FieldLine, x, y, h, nx, ny);
    bool anyEnded = false;
    for (int lane = 0; lane < Width; ++lane) {
      if (!(active >> lane & 1)) continue;
      const size_t i = trace[lane];
      TraceStepResult result = StepMade;
      bool ended = false;
      if (flags.scalar >> lane & 1) {
        try {
          result = TraceStep(charges, x[lane], y[lane], h[lane], FieldLine, nx[lane], ny[lane]);
        } catch (...) {
          // The error comes where the trace would have met it.
          failures[i] = std::current_exception();
          ended = true;
        }
      } else if (flags.nearCharge >> lane & 1 && InChargeBox(charges, nx[lane], ny[lane])) {
        result = StepIntoCharge;
      }
      ended = ended || !walks[lane]->Took(result, nx[lane], ny[lane],
                                          [&](int x1, int y1, int x2, int y2) { building[lane].Add(x1, y1, x2, y2); }) ||
              !walks[lane]->WantsStep();
      if (!ended) continue;
      paths[i] = std::exchange(building[lane], TracedPath());
      source.Done(i);
      anyEnded = true;
      if (!fill(lane)) active &= ~(1u << lane);
    }
    if (anyEnded) source.Between();  // something may be ready to draw
  }
}

LANES_TARGET inline void TraceInLanes(const TraceCharges& charges, const FanTrace* traces, TracedPath* paths,
                                      std::exception_ptr* failures, FanTraceSource& source) {
  // Each lane's segments are kept here until its trace ends: the paths of traces
  // walked at once by other threads lie side by side, and a segment added there
  // would take the cache line from them.
  TracedPath building[Width];
  WalkLanes(charges, traces, paths, failures, source, building);
}

}  // namespace LANES_NS
