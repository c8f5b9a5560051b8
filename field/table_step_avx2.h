// SPDX-License-Identifier: MIT
// The fast step with the weights of four charges at once (AVX2 with FMA), for the
// processors that have them; TraceStep takes it there for three charges or more.
#pragma once

#include "field/trace_charges.h"
#include "field/trace_kind.h"

namespace fast_step {

// TableStep's results bit for bit, with the weights four charges at a time and the
// sums' tie tests a group of four at a time. Call only where HasAvx2AndFma.
TraceStepResult TableStepAvx2(const TraceCharges& charges, double px, double py, double hd, TraceKind kind,
                              double& nx, double& ny);

// Its parts, for the tests (only where HasAvx2AndFma). The weights w[k] of four
// charges at offsets (a[k], b[k]); false where the step would be taken the exact way.
bool WeightsAvx2(const double* a, const double* b, double* w);
// The sums (ex, ey) after four charges of strengths q[k] at offsets (a[k], b[k])
// with weights w[k], as the step adds them; false as above.
bool SumsAvx2(double& ex, double& ey, const double* q, const double* a, const double* b, const double* w);

}  // namespace fast_step
