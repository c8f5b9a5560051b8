// SPDX-License-Identifier: MIT
// The two kinds of line the tracer draws and the limits of each.
#pragma once

#include <cstdint>

enum TraceKind : uint8_t { FieldLine = 1, Equipotential = 2 };

constexpr int FieldLineStepLimit = 3000;
constexpr int ClosureMinSteps = 200;
constexpr int ClosureTolerance = 20;
constexpr long EquipotentialStepLimit = 1000000;
