// SPDX-License-Identifier: MIT
// The charges as one trace reads them, copied from the table before it starts, and
// what one step of the tracer comes to.
#pragma once

#include <cstdint>

#include "charges/charge_table.h"
#include "field/trace_pixels.h"

// The charges as the tracer reads them, taken from the table before a trace.
struct TraceCharges {
  int count;
  double X[MaxCharges];  // node column, exact
  double Y[MaxCharges];  // node row
  double Q[MaxCharges];  // strength
  int32_t HitX[MaxCharges];  // 10 x node column
  int32_t HitY[MaxCharges];  // 10 x node row
};

// Copies entries 1..ChargeCount of the charge table.
void TakeTraceCharges(TraceCharges& charges);

enum TraceStepResult : uint8_t { StepMade, StepOnNode, StepNoField, StepIntoCharge };

// Whether a next point (nx, ny), a stored value held in a double, lies in a charge's
// box: the same tenth of a grid unit as its node, both ways. Inline: every step asks.
inline bool InChargeBox(const TraceCharges& charges, double nx, double ny) {
  const int32_t tx = Tenths(nx);
  const int32_t ty = Tenths(ny);
  for (int i = 0; i < charges.count; ++i) {
    if (tx == charges.HitX[i] && ty == charges.HitY[i]) return true;
  }
  return false;
}
