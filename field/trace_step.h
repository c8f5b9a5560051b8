// SPDX-License-Identifier: MIT
// One step of the tracer: ExactTraceStep's results bit for bit, from the fast paths.
#pragma once

#include "field/avx2_fma.h"
#include "field/fast_step.h"
#include "field/single_charge_step.h"
#include "field/table_step_avx2.h"
#include "field/trace_charges.h"
#include "field/trace_kind.h"

// Small enough to sit in the caller's loop: one charge takes its own path there.
[[gnu::always_inline]] inline TraceStepResult TraceStep(const TraceCharges& charges, double px, double py,
                                                        double hd, TraceKind kind, double& nx, double& ny) {
#ifdef FIELDLINES_SSE2
  if (charges.count == 1) {
    TraceStepResult result;
    if (fast_step::SingleChargeStep(charges, px, py, hd, kind, nx, ny, result)) [[likely]] return result;
  }
#endif
#if defined(__x86_64__)
  // Two charges are the two-lane form's one pair: four lanes gain from three on.
  if (HasAvx2AndFma && charges.count > 2) {
    return fast_step::TableStepAvx2(charges, px, py, hd, kind, nx, ny);
  }
#endif
  return fast_step::TableStep(charges, px, py, hd, kind, nx, ny);
}
