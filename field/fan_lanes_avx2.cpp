// SPDX-License-Identifier: MIT
// The fan's lanes with AVX2, 4 traces at once; called only where the processor has it.
#if defined(__x86_64__)
#define FIELDLINES_LANES_AVX2
#include "field/lane_traces.h"

void TraceFanInLanesAvx2(const TraceCharges& charges, const FanTrace* traces, TracedPath* paths,
                         std::exception_ptr* failures, FanTraceSource& source) {
  lanes_avx2::TraceInLanes(charges, traces, paths, failures, source);
}

LanesStepped StepFanLanesAvx2(const TraceCharges& charges, TraceKind kind, const double* x, const double* y,
                              const double* h, double* nx, double* ny) {
  return lanes_avx2::StepLanes(charges, kind, x, y, h, nx, ny);
}
#endif
