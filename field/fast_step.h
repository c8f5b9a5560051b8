// SPDX-License-Identifier: MIT
// The fast step for any count of charges: the distances and weights of all charges
// first (they do not depend on each other), then the sums in table order; where a
// value lies near a tie the exact step takes over.
#pragma once

#include <cstdint>

#include "field/exact_step.h"
#include "field/tie_test.h"
#include "field/trace_charges.h"
#include "field/trace_kind.h"
#include "field/trace_pixels.h"

namespace fast_step {
// TraceStep for any count of charges, one value at a time: the forms the two-lane
// step falls back on, and the step itself where there is no SSE2.
inline TraceStepResult ScalarTableStep(const TraceCharges& charges, double px, double py, double hd,
                                       TraceKind kind, double& nx, double& ny) {
  const int count = charges.count;
  double to[2 * MaxCharges];  // X[i] - x and Y[i] - y, side by side
  double w[MaxCharges];
  for (int i = 0; i < count; ++i) {
    to[2 * i] = charges.X[i] - px;
    to[2 * i + 1] = charges.Y[i] - py;
    if (!Weight(to[2 * i], to[2 * i + 1], w[i])) return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
  }
  double ex = 0.0, ey = 0.0;
  for (int i = 0; i < count; ++i) {
    if (!Accumulate(ex, charges.Q[i], to[2 * i], w[i], ex) || !Accumulate(ey, charges.Q[i], to[2 * i + 1], w[i], ey)) {
      return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
    }
  }
  double m, ux, uy;
  if (!Distance(ex, ey, m) || !Quotient(ex, m, ux) || !Quotient(ey, m, uy)) {
    return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
  }
  // (ux, uy) for field lines, (uy, -ux) for equipotential lines.
  const double dx = kind == FieldLine ? ux : uy, dy = kind == FieldLine ? uy : -ux;
  if (!Advance(px, hd, dx, nx) || !Advance(py, hd, dy, ny)) {
    return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
  }
  if (kind == FieldLine && InChargeBox(charges, nx, ny)) return StepIntoCharge;
  return StepMade;
}

#ifdef FIELDLINES_SSE2
// sums + t, t = q (a, b) w for a charge, both sums at once in table order (sums
// and t side by side), into next; false where the step is to be taken the exact way.
// The scalar forms take the pairs that SumPair does not.
[[gnu::cold, gnu::noinline]] inline bool AccumulateByScalar(__m128d sums, double q, double a, double b, double w,
                                                            __m128d& next) {
  double ex = _mm_cvtsd_f64(sums), ey = _mm_cvtsd_f64(_mm_unpackhi_pd(sums, sums));
  if (!Accumulate(ex, q, a, w, ex) || !Accumulate(ey, q, b, w, ey)) return false;
  next = _mm_set_pd(ey, ex);
  return true;
}

// The rest of the step from the sums (ex, ey) side by side: the length, the unit
// vector, the next point and, for field lines, the charge-box test.
[[gnu::always_inline]] inline TraceStepResult StepFromSums(const TraceCharges& charges, __m128d sums, double px,
                                                           double py, double hd, TraceKind kind, double& nx,
                                                           double& ny) {
  const double ex = _mm_cvtsd_f64(sums), ey = _mm_cvtsd_f64(_mm_unpackhi_pd(sums, sums));
  // The length of the sums, in both lanes.
  const __m128d squares = _mm_mul_pd(sums, sums);
  const __m128d m0 = _mm_sqrt_pd(_mm_add_pd(squares, _mm_shuffle_pd(squares, squares, 1)));
  __m128d m = _mm_castsi128_pd(Rounded(m0));
  if (!LengthPair(m0, m)) [[unlikely]] {
    double length;
    if (!Distance(ex, ey, length)) return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
    m = _mm_set1_pd(length);
  }
  // The unit vector, both components at once.
  const __m128d u0 = _mm_div_pd(sums, m);
  __m128d u = _mm_castsi128_pd(Rounded(u0));
  if (!UnitPair(u0, u)) [[unlikely]] {
    double ux, uy;
    const double length = _mm_cvtsd_f64(m);
    if (!Quotient(ex, length, ux) || !Quotient(ey, length, uy)) {
      return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
    }
    u = _mm_set_pd(uy, ux);
  }
  // (ux, uy) for field lines, (uy, -ux) for equipotential lines.
  const __m128d direction =
      kind == FieldLine ? u : _mm_xor_pd(_mm_shuffle_pd(u, u, 1), _mm_set_pd(-0.0, 0.0));
  const __m128d point = _mm_set_pd(py, px);
  __m128d next;
  if (!AdvancePair(point, _mm_mul_pd(_mm_set1_pd(hd), direction), hd, next)) [[unlikely]] {
    double fx, fy;
    const double dx = _mm_cvtsd_f64(direction), dy = _mm_cvtsd_f64(_mm_unpackhi_pd(direction, direction));
    if (!Advance(px, hd, dx, fx) || !Advance(py, hd, dy, fy)) {
      return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
    }
    next = _mm_set_pd(fy, fx);
  }
  nx = _mm_cvtsd_f64(next);
  ny = _mm_cvtsd_f64(_mm_unpackhi_pd(next, next));
  if (kind == FieldLine && InChargeBox(charges, nx, ny)) return StepIntoCharge;
  return StepMade;
}

// TraceStep for any count of charges, two values at a time.
inline TraceStepResult TableStep(const TraceCharges& charges, double px, double py, double hd, TraceKind kind,
                                 double& nx, double& ny) {
  const int count = charges.count;
  alignas(16) double to[2 * MaxCharges];  // X[i] - x and Y[i] - y, side by side
  alignas(16) double w[MaxCharges];
  int i = 0;
  const __m128d pxs = _mm_set1_pd(px), pys = _mm_set1_pd(py);
  for (; i + 1 < count; i += 2) {  // two charges at a time
    const __m128d a = _mm_sub_pd(_mm_loadu_pd(charges.X + i), pxs);
    const __m128d b = _mm_sub_pd(_mm_loadu_pd(charges.Y + i), pys);
    _mm_store_pd(to + 2 * i, _mm_unpacklo_pd(a, b));
    _mm_store_pd(to + 2 * i + 2, _mm_unpackhi_pd(a, b));
    __m128d weights;
    if (WeightPair(a, b, weights)) [[likely]] {
      _mm_storeu_pd(w + i, weights);
    } else if (!Weight(to[2 * i], to[2 * i + 1], w[i]) || !Weight(to[2 * i + 2], to[2 * i + 3], w[i + 1])) {
      return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
    }
  }
  if (i < count) {  // the last of an odd count, in both lanes
    const __m128d a = _mm_set1_pd(charges.X[i] - px);
    const __m128d b = _mm_set1_pd(charges.Y[i] - py);
    _mm_store_pd(to + 2 * i, _mm_unpacklo_pd(a, b));
    __m128d weights;
    if (WeightPair(a, b, weights)) [[likely]] {
      w[i] = _mm_cvtsd_f64(weights);
    } else if (!Weight(to[2 * i], to[2 * i + 1], w[i])) {
      return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
    }
  }
  // (ex, ey) side by side, in table order.
  __m128d sums = _mm_setzero_pd();
  for (i = 0; i < count; ++i) {
    const __m128d t = _mm_mul_pd(_mm_load_pd(to + 2 * i), _mm_set1_pd(charges.Q[i] * w[i]));
    __m128d next;
    if (!SumPair(sums, t, next) && !AccumulateByScalar(sums, charges.Q[i], to[2 * i], to[2 * i + 1], w[i], next))
        [[unlikely]] {
      return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
    }
    sums = next;
  }
  return StepFromSums(charges, sums, px, py, hd, kind, nx, ny);
}
#else
inline TraceStepResult TableStep(const TraceCharges& charges, double px, double py, double hd, TraceKind kind,
                                 double& nx, double& ny) {
  return ScalarTableStep(charges, px, py, hd, kind, nx, ny);
}
#endif  // FIELDLINES_SSE2
}  // namespace fast_step
