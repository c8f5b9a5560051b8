// SPDX-License-Identifier: MIT
// The fan's traces computed several at once, one trace a lane of the widest vectors
// the processor has, each into its path for drawing later.
#pragma once

#include <cstddef>
#include <exception>

#include "field/fan_trace.h"
#include "field/trace_charges.h"
#include "field/trace_kind.h"
#include "field/traced_path.h"

// How many traces a lane set takes at once: 0 for the widest the processor has (4
// with AVX2, else 2), or 4, 2 or 1 (one trace at a time) for tests and benchmarks.
// The paths are the same with any.
extern int FanLaneWidth;
// The width FanLaneWidth stands for on this processor.
int FanLanes();

// One step of FanLanes() traces at once (the scalar step's lanes for a width of 1
// are none: it steps 2), from (x[i], y[i]) with steps h[i], for the tests and the
// benchmarks: the next points go to (nx[i], ny[i]) unless the lane is flagged.
LanesStepped StepFanLanes(const TraceCharges& charges, TraceKind kind, const double* x, const double* y,
                          const double* h, double* nx, double* ny);

// Traces the field lines of the traces the source hands out, several at once, trace
// i into paths[i]. A trace that fails (a run-time error) leaves its exception in
// failures[i] and its path up to there. Returns when the source hands out no more
// and every trace taken is done.
void TraceFanInLanes(const TraceCharges& charges, const FanTrace* traces, TracedPath* paths,
                     std::exception_ptr* failures, FanTraceSource& source);
