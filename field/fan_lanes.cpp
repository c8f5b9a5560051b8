// SPDX-License-Identifier: MIT
#include "field/fan_lanes.h"

#include <utility>

#include "field/avx2_fma.h"
#include "field/lane_traces.h"

// Chooses how many traces are stepped together and hands the work to the matching code: the AVX2
// functions, the LANES_NS lanes, or a plain loop over single traces. Both entry points ask
// FanLanes, which reads FanLaneWidth anew on each call, so a change takes effect at the next call
// and not within a running one.
int FanLaneWidth = 0;

#if defined(__x86_64__)
// In fan_lanes_avx2.cpp.
void TraceFanInLanesAvx2(const TraceCharges& charges, const FanTrace* traces, TracedPath* paths,
                         std::exception_ptr* failures, FanTraceSource& source);
LanesStepped StepFanLanesAvx2(const TraceCharges& charges, TraceKind kind, const double* x, const double* y,
                              const double* h, double* nx, double* ny);
#endif

int FanLanes() {
#if defined(__x86_64__)
  if ((FanLaneWidth == 0 || FanLaneWidth == 4) && HasAvx2AndFma) return 4;
#endif
  // A request for 4 without AVX2 and FMA also ends up at LANES_NS::Width.
  return FanLaneWidth == 1 ? 1 : LANES_NS::Width;
}

LanesStepped StepFanLanes(const TraceCharges& charges, TraceKind kind, const double* x, const double* y,
                          const double* h, double* nx, double* ny) {
#if defined(__x86_64__)
  if (FanLanes() == 4) return StepFanLanesAvx2(charges, kind, x, y, h, nx, ny);
#endif
  return LANES_NS::StepLanes(charges, kind, x, y, h, nx, ny);
}

void TraceFanInLanes(const TraceCharges& charges, const FanTrace* traces, TracedPath* paths,
                     std::exception_ptr* failures, FanTraceSource& source) {
  switch (FanLanes()) {
#if defined(__x86_64__)
    case 4:
      TraceFanInLanesAvx2(charges, traces, paths, failures, source);
      return;
#endif
    case 1: {
      size_t i;
      while (source.Take(i)) {
        // Built apart from the paths of traces that other threads walk (lane_traces.h).
        TracedPath path;
        // Caught for each trace, so one failure neither stops the loop nor loses the segments
        // already added.
        try {
          TraceSegments(charges, traces[i].x, traces[i].y, FieldLine, traces[i].h,
                        [&](int x1, int y1, int x2, int y2) { path.Add(x1, y1, x2, y2); });
        } catch (...) {
          failures[i] = std::current_exception();
        }
        paths[i] = std::move(path);
        // Must follow the writes to failures[i] and paths[i], since it announces that both are
        // ready.
        source.Done(i);
        source.Between();
      }
      return;
    }
    default:
      LANES_NS::TraceInLanes(charges, traces, paths, failures, source);
      return;
  }
}
