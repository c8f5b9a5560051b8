// SPDX-License-Identifier: MIT
// The two drawing modes: field lines and equipotential lines through clicked points.
#pragma once

#include "field/trace_kind.h"

void RunFieldLineMode();
void RunEquipotentialMode();
// Traces through a clicked pixel both ways, with StepLength and then its inverse.
void TraceThroughPoint(int x, int y, TraceKind kind);
