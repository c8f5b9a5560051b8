// SPDX-License-Identifier: MIT
// Traces one field line or equipotential line from a point, drawing each step at once.
#pragma once

#include "field/trace_kind.h"
#include "numbers/real6.h"

// The signed step of the tracer in grid units; its sign chooses the direction.
extern Real6 StepLength;

// The Euclidean distance of two points, rounded to Real6.
Real6 Distance(Real6 x1, Real6 y1, Real6 x2, Real6 y2);
// Traces from (x, y) in grid units with the current StepLength, drawing with Line.
void TraceLine(Real6 x, Real6 y, TraceKind kind);
// TraceLine from (x, y), then again with StepLength negated (growing the other way),
// StepLength as before at the end. The second trace is computed on another core
// while the first is drawn; the Line calls are those of the two traces in turn.
void TraceBothWays(Real6 x, Real6 y, TraceKind kind);
