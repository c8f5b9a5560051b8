// SPDX-License-Identifier: MIT
// The fast step for a table of exactly one charge.
#pragma once

#include <cmath>

#include "field/tie_test.h"
#include "field/trace_charges.h"
#include "field/trace_kind.h"
#include "field/trace_pixels.h"

#ifdef FIELDLINES_SSE2
namespace fast_step {

// The step for a table of one charge: the operations of TraceStep below on the
// charge in both lanes, with nothing stored between them and the tests of every
// value merged into one at the end. False when any value needs more than the first
// case of its test (a tie, a range, a sum that cancels, the vanishing field, a point
// on the node): TraceStep then takes the step its general way. The sum of the one
// term is the term itself, 0 + t, except that a term of -0 stays -0 (0 + -0 is 0);
// its unit component is then -0 for 0, and the point moves by 0 all the same.
[[gnu::always_inline]] inline bool SingleChargeStep(const TraceCharges& charges, double px, double py, double hd,
                                                   TraceKind kind, double& nx, double& ny, TraceStepResult& result) {
  const __m128d a = _mm_set1_pd(charges.X[0] - px);
  const __m128d b = _mm_set1_pd(charges.Y[0] - py);
  const __m128d sign = _mm_set1_pd(-0.0);
  // The weight, as WeightPair.
  const __m128d d0 = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(a, a), _mm_mul_pd(b, b)));
  const __m128d d = _mm_castsi128_pd(Rounded(d0));
  __m128i good =
      _mm_castpd_si128(_mm_and_pd(_mm_cmpge_pd(d, _mm_set1_pd(0x1p-40)), _mm_cmplt_pd(d, _mm_set1_pd(0x1p6))));
  __m128i near = NearTie(d0);
  const __m128d c0 = _mm_mul_pd(_mm_mul_pd(d, d), d);
  const __m128d c = _mm_castsi128_pd(Rounded(c0));
  near = _mm_or_si128(near, NearTie(c0));
  const __m128d w0 = _mm_div_pd(_mm_set1_pd(1.0), c);
  const __m128d w = _mm_castsi128_pd(Rounded(w0));
  near = _mm_or_si128(near, NearTie(w0));
  // (ex, ey), as SumPair from 0.
  // q a is exact as q w is (a has at most 50 bits, q is -4..4), so (q a) w is q a w
  // rounded once, as a (q w) is: the product waits for w alone.
  const __m128d offsets = _mm_unpacklo_pd(a, b);
  const __m128d t = _mm_mul_pd(_mm_mul_pd(offsets, _mm_set1_pd(charges.Q[0])), w);
  const __m128d sums = _mm_castsi128_pd(Rounded(t));
  // An offset of at most 11 significant bits (the low 42 bits of its fraction 0: a
  // point on a quarter column, say) times q w, at most 42 bits, is exact, in double
  // as in extended, and so rounds as Store rounds even on a tie: that lane needs no
  // test. The lane's two halves are both 0 there.
  const __m128i shortBits = _mm_cmpeq_epi32(
      _mm_and_si128(_mm_castpd_si128(offsets), _mm_set1_epi64x((int64_t{1} << 42) - 1)), _mm_setzero_si128());
  const __m128i exact = _mm_and_si128(shortBits, _mm_shuffle_epi32(shortBits, _MM_SHUFFLE(2, 3, 0, 1)));
  near = _mm_or_si128(near, _mm_andnot_si128(exact, NearTie(t)));
  // The length and the unit vector, as LengthPair and UnitPair.
  const __m128d squares = _mm_mul_pd(sums, sums);
  const __m128d m0 = _mm_sqrt_pd(_mm_add_pd(squares, _mm_shuffle_pd(squares, squares, 1)));
  const __m128d m = _mm_castsi128_pd(Rounded(m0));
  near = _mm_or_si128(near, NearTie(m0));
  // For equipotential lines the sums are swapped before the division, and h (-ux) is
  // taken as (-h) ux, the same product: u is (uy, ux) then, and the step (h uy, -h ux).
  const bool field = kind == FieldLine;
  const __m128d u0 = _mm_div_pd(field ? sums : _mm_shuffle_pd(sums, sums, 1), m);
  const __m128d u = _mm_castsi128_pd(Rounded(u0));
  near = _mm_or_si128(near, NearTie(u0));
  // A component of 0 comes from a sum of 0 alone (any other sum is at least 2^-63
  // and m below 2^89), where Quotient gives 0: u holds 0 or -0 then, and either way
  // the point moves by h 0 = 0 in that coordinate, as with Quotient's 0.
  const __m128d unitInRange = _mm_or_pd(_mm_cmpge_pd(_mm_andnot_pd(sign, u), _mm_set1_pd(0x1p-127)),
                                        _mm_cmpeq_pd(u, _mm_setzero_pd()));
  good = _mm_and_si128(good, _mm_castpd_si128(_mm_and_pd(_mm_cmpge_pd(m, _mm_set1_pd(0x1p-127)), unitInRange)));
  // The next point, as AdvancePair.
  const __m128d step = _mm_mul_pd(field ? _mm_set1_pd(hd) : _mm_set_pd(-hd, hd), u);
  const __m128d r = _mm_add_pd(_mm_set_pd(py, px), step);
  const __m128d next = _mm_castsi128_pd(Rounded(r));
  near = _mm_or_si128(near, NearTie(r));
  const __m128d small = _mm_cmple_pd(_mm_andnot_pd(sign, step), _mm_mul_pd(_mm_set1_pd(4.0), _mm_andnot_pd(sign, r)));
  good = _mm_and_si128(good, _mm_castpd_si128(small));
  if (!(std::fabs(hd) < 0x1p100) || !BothLanes(_mm_andnot_si128(near, good))) [[unlikely]] return false;
  nx = _mm_cvtsd_f64(next);
  ny = _mm_cvtsd_f64(_mm_unpackhi_pd(next, next));
  const bool hit = field && Tenths(nx) == charges.HitX[0] && Tenths(ny) == charges.HitY[0];
  result = hit ? StepIntoCharge : StepMade;
  return true;
}

}  // namespace fast_step
#endif  // FIELDLINES_SSE2
