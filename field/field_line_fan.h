// SPDX-License-Identifier: MIT
// The fan of field lines leaving every charge, 4|q| directions each.
#pragma once

#include <vector>

#include "field/fan_trace.h"

// The fan's traces in the order they are drawn: every seed with the step it runs
// with (StepLength, the other way round from a positive charge).
std::vector<FanTrace> FanTraces();
// Draws the fan of every charge in table order, then the glyphs on top.
void DrawFieldLineFan();
