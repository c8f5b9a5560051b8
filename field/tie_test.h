// SPDX-License-Identifier: MIT
// The fast step's arithmetic. The tracer's step comes out bit for bit the same
// mostly in double: each stored value is first computed in double; the extended
// result lies within a proven bound of it, so unless the 40-bit rounding of the
// double value lies within that bound of a tie, both round to the same Real6.
// Otherwise (a few cases in a thousand) that one value is computed again in
// extended. Inputs are stored values (40 bits, exact in double), and for a point
// inside the drawing area X[i] - x needs at most 50 bits, so it is exact too. Values
// near the ends of the stored range (below 2^-127, from 2^126) send the whole step
// the extended way, which flushes them to zero or stops on the overflow error just
// where the plain step does.
//
// Here: each stored value computed in double, one at a time or (with SSE2) two
// lanes at once, with the test whether it lies near a tie, and the extended forms
// for the values that do.
#pragma once

#include <cmath>
#include <cstdint>

#include "numbers/bit_cast.h"
#include "numbers/real6.h"

// The two-lane forms need SSE2 (in WebAssembly, Emscripten's SSE2 on its SIMD, the
// same IEEE operations); elsewhere the one-value forms take every step, with the
// same results.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__) || defined(__EMSCRIPTEN__))
#define FIELDLINES_SSE2 1
#include <emmintrin.h>
#endif

namespace fast_step {

inline uint64_t Bits(double v) { return BitCast<uint64_t>(v); }
inline double FromBits(uint64_t b) { return BitCast<double>(b); }

// The extended computations, for the rare values near a tie.
[[gnu::cold, gnu::noinline]] double ExactDistance(double a, double b);
[[gnu::cold, gnu::noinline]] double ExactCube(double d);
[[gnu::cold, gnu::noinline]] double ExactReciprocal(double c);
[[gnu::cold, gnu::noinline]] double ExactAccumulate(double sum, double q, double a, double w);
[[gnu::cold, gnu::noinline]] double ExactQuotient(double a, double m);
[[gnu::cold, gnu::noinline]] double ExactAdvance(double x, double h, double u);

// Error bounds against the extended result are counted in units in the last place
// of the double value r (ulp(r) > 2^-53 |r|): each double operation is within 2^-53
// of its exact result, the extended ones within 2^-64.
//
// Store rounds r, whose error is below half the Window in units, as a Real6 store
// does (store_rounding): unless r lies within Window units of the tie, the
// extended result rounds the same way. Near a power of two the other binade's tie
// lies at least 2048 units away, so the binade cannot matter. False outside
// 2^-127 .. 2^126 (zero included).
constexpr uint64_t TieWindow = 16;
// The windows of the packed forms. A value that lies more than its window from the
// tie lies at least window + 1 units from it, so a bound below window + 1 is
// enough: a distance or a cube is below 1.51 units (its last operation's half unit,
// below one unit from the operations before it, and 2^-10 from the extended ones),
// a reciprocal or a quotient below 0.51 (one operation's half unit), a sum whose
// term is at most 4 times the sum below 5.1.
constexpr int64_t DistanceWindow = 1;
constexpr int64_t CubeWindow = 1;
constexpr int64_t QuotientWindow = 0;
constexpr int64_t SumWindow = 6;
template <uint64_t Window = TieWindow, typename Exact>
inline bool Store(double r, double& out, Exact exact) {
  static_assert(Window <= 256);
  const uint64_t b = Bits(r);
  const uint64_t rounded = store_rounding::RoundedBits(b);
  if ((rounded << 1) - (uint64_t{1023 - 127} << 53) >= (uint64_t{253} << 53)) [[unlikely]] return false;
  if (store_rounding::NearTie(b, Window)) [[unlikely]] {
    out = exact();
    return true;
  }
  out = FromBits(rounded);
  return true;
}

// sqrt(a^2 + b^2): two products, a sum and a root, below 2.1 units.
inline bool Distance(double a, double b, double& out) {
  return Store(std::sqrt(a * a + b * b), out, [=] { return ExactDistance(a, b); });
}
// d^3: two products, below 2.1 units.
inline bool Cube(double d, double& out) {
  return Store(d * d * d, out, [=] { return ExactCube(d); });
}
// 1 / c: below 1.1 units.
inline bool Reciprocal(double c, double& out) {
  return Store(1.0 / c, out, [=] { return ExactReciprocal(c); });
}
// a / m with |a| <= m: below 1.1 units; 0 when a is 0.
inline bool Quotient(double a, double m, double& out) {
  if (a == 0.0) {
    out = 0.0;
    return true;
  }
  return Store(a / m, out, [=] { return ExactQuotient(a, m); });
}
// sum + t for a product t: r = sum + t is within 2^-53 (1 + 2^-10) (|t| + |r|) of the
// extended result, that is below 5.1 units while |t| <= 4 |r| and below 66 units
// while |t| <= 64 |r|. A sum that cancels more than that is computed in extended.
// When r is 0 with |t| <= 4 |r|, t and the sum are 0 and so is the result.
template <typename Exact>
inline bool StoreSum(double sum, double t, double& out, Exact exact) {
  const double r = sum + t;
  if (std::fabs(t) <= 4.0 * std::fabs(r)) [[likely]] {
    if (Store(r, out, exact)) [[likely]] return true;
    if (r != 0.0) return false;
    out = 0.0;
    return true;
  }
  if (std::fabs(t) <= 64.0 * std::fabs(r)) {
    if (Store<256>(r, out, exact)) return true;
  }
  if (!(std::fabs(t) < 0x1p120 && std::fabs(sum) < 0x1p120)) return false;
  out = exact();
  return true;
}
// sum + q a w: q w is exact (q is -4..4, w has 40 bits), so t is q a w rounded once.
inline bool Accumulate(double sum, double q, double a, double w, double& out) {
  return StoreSum(sum, a * (q * w), out, [=] { return ExactAccumulate(sum, q, a, w); });
}
// x + h u.
inline bool Advance(double x, double h, double u, double& out) {
  return StoreSum(x, h * u, out, [=] { return ExactAdvance(x, h, u); });
}

// The weight 1 / d^3 of a charge at offset (a, b).
inline bool Weight(double a, double b, double& w) {
  double d, c;
  return Distance(a, b, d) && Cube(d, c) && Reciprocal(c, w);
}

#ifdef FIELDLINES_SSE2
// Two lanes at once, with the same IEEE operations as the scalar forms (each lane
// of a packed operation is the scalar operation). Rounded gives both lanes rounded
// as Store rounds; NearTie marks (in the low half of each lane) the lanes within
// window units of a tie (TieWindow, as Store, unless told), which are computed in
// extended.
inline __m128i Rounded(__m128d r) {
  return _mm_and_si128(_mm_add_epi64(_mm_castpd_si128(r), _mm_set1_epi64x(store_rounding::Half)),
                       _mm_set1_epi64x(~store_rounding::Dropped));
}
inline __m128i NearTie(__m128d r, int64_t window = TieWindow) {
  // The dropped bits, moved so that the window around the tie is 0..2 window; the
  // high half of each lane is then 0, so a 32-bit compare sees the whole value.
  const __m128i low = _mm_and_si128(
      _mm_add_epi64(_mm_castpd_si128(r), _mm_set1_epi64x(window - int64_t{store_rounding::Half})),
      _mm_set1_epi64x(store_rounding::Dropped));
  return _mm_cmpgt_epi32(_mm_set1_epi64x(2 * window + 1), low);
}
// Whether the low halves of both lanes of a mask are set.
inline bool BothLanes(__m128i mask) { return (_mm_movemask_ps(_mm_castsi128_ps(mask)) & 5) == 5; }

// The weights of two charges at offsets (a, b). For 2^-40 <= d < 2^6 the cube and
// its reciprocal lie well inside the stored range, so d alone is tested for range.
// False when a lane needs more: the caller takes the pair one at a time.
inline bool WeightPair(__m128d a, __m128d b, __m128d& w) {
  const __m128d d0 = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(a, a), _mm_mul_pd(b, b)));
  const __m128d d = _mm_castsi128_pd(Rounded(d0));
  __m128i good = _mm_castpd_si128(_mm_and_pd(_mm_cmpge_pd(d, _mm_set1_pd(0x1p-40)), _mm_cmplt_pd(d, _mm_set1_pd(0x1p6))));
  good = _mm_andnot_si128(NearTie(d0, DistanceWindow), good);
  const __m128d c0 = _mm_mul_pd(_mm_mul_pd(d, d), d);
  const __m128d c = _mm_castsi128_pd(Rounded(c0));
  good = _mm_andnot_si128(NearTie(c0, CubeWindow), good);
  const __m128d w0 = _mm_div_pd(_mm_set1_pd(1.0), c);
  w = _mm_castsi128_pd(Rounded(w0));
  good = _mm_andnot_si128(NearTie(w0, QuotientWindow), good);
  return BothLanes(good);
}
// sum + t in both lanes, as StoreSum's first case. A weight is stored only when
// its cube is in range, so d > 2^-43 and each term, at most 4 / d^2 as |a| <= d,
// stays below 2^88; a sum that is not 0 is at least a quarter of its term, above
// 2^-63 (a is a multiple of 2^-45 and w >= 38^-3): no range test is needed, and 0
// rounds to 0.
inline bool SumPair(__m128d sum, __m128d t, __m128d& out) {
  const __m128d r = _mm_add_pd(sum, t);
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d small = _mm_cmple_pd(_mm_andnot_pd(sign, t), _mm_mul_pd(_mm_set1_pd(4.0), _mm_andnot_pd(sign, r)));
  out = _mm_castsi128_pd(Rounded(r));
  return BothLanes(_mm_andnot_si128(NearTie(r, SumWindow), _mm_castpd_si128(small)));
}

// The length m0 of the sums with its rounding m: the sums are 0 or between 2^-63
// and 2^88 (see SumPair), so only 0, the vanishing field, needs the scalar form.
inline bool LengthPair(__m128d m0, __m128d m) {
  const __m128d inRange = _mm_cmpge_pd(m, _mm_set1_pd(0x1p-127));
  return BothLanes(_mm_andnot_si128(NearTie(m0, DistanceWindow), _mm_castpd_si128(inRange)));
}
// The unit vector u0 = (ex, ey) / m with its rounding u: |u| <= 1, but a component
// may fall below 2^-127 (or be 0), which the scalar form handles.
inline bool UnitPair(__m128d u0, __m128d u) {
  const __m128d inRange = _mm_cmpge_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), u), _mm_set1_pd(0x1p-127));
  return BothLanes(_mm_andnot_si128(NearTie(u0, QuotientWindow), _mm_castpd_si128(inRange)));
}
// The next point p + t, t = h d, both coordinates at once, as StoreSum's first case.
// A point inside the drawing area has coordinates of at least 0.025, so with
// |t| <= 4 |r| the result is at least 0.02; with |h| < 2^100 it stays in range.
inline bool AdvancePair(__m128d p, __m128d t, double h, __m128d& out) {
  const __m128d r = _mm_add_pd(p, t);
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d small = _mm_cmple_pd(_mm_andnot_pd(sign, t), _mm_mul_pd(_mm_set1_pd(4.0), _mm_andnot_pd(sign, r)));
  out = _mm_castsi128_pd(Rounded(r));
  return std::fabs(h) < 0x1p100 && BothLanes(_mm_andnot_si128(NearTie(r, SumWindow), _mm_castpd_si128(small)));
}
#endif  // FIELDLINES_SSE2

}  // namespace fast_step
