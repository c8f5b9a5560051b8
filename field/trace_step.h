// One step of the tracer over a copy of the charge table, and the whole trace loop
// with the segment handed to a sink. TraceLine draws through it; the fan's worker
// threads record through it; the benchmarks time it.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "charges/charge_table.h"
#include "field/trace_line.h"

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

// The tracer holds its stored values as doubles (exactly) between the steps.
// nearest(v x 20) and nearest(v x 18) of a stored value: the product of a 40-bit
// value and 20 or 18 needs at most 44 bits, so it is exact in double as well as in
// extended, and the rounding to an integer sees the same number. The conversion
// rounds to nearest, halves to even (the SSE rounding mode, never changed).
inline int32_t NearestOfDouble(double v) { return static_cast<int32_t>(_mm_cvtsd_si64(_mm_set_sd(v))); }
inline int32_t PixelX(double v) { return NearestOfDouble(v * 20.0); }
inline int32_t PixelY(double v) { return NearestOfDouble(v * 18.0); }
// nearest(v x 10), exact in double for the same reason.
inline int32_t Tenths(double v) { return NearestOfDouble(v * 10.0); }

// The field at (x, y), the direction of the kind and the next point (nx, ny) with
// step h; for field lines also the test whether the next point lies in a charge's
// box. This is the plain form: x87 extended arithmetic, every store rounded.
inline TraceStepResult ExactTraceStep(const TraceCharges& charges, Real6 x, Real6 y, Real6 h,
                                      TraceKind kind, Real6& nx, Real6& ny) {
  Real6 ex = 0.0L;
  Real6 ey = 0.0L;
  for (int i = 0; i < charges.count; ++i) {
    const Extended toX = Extended(charges.X[i]) - Extended(x);
    const Extended toY = Extended(charges.Y[i]) - Extended(y);
    const Real6 d = std::sqrt(toX * toX + toY * toY);
    const Real6 c = Extended(d) * Extended(d) * Extended(d);
    if (c.AsDouble() == 0.0) return StepOnNode;
    const Real6 w = 1.0L / Extended(c);
    ex = Extended(ex) + Extended(charges.Q[i]) * toX * Extended(w);
    ey = Extended(ey) + Extended(charges.Q[i]) * toY * Extended(w);
  }
  const Real6 m = std::sqrt(Extended(ex) * Extended(ex) + Extended(ey) * Extended(ey));
  // Where the fields cancel exactly the step has no direction: the trace ends.
  if (m.AsDouble() == 0.0) return StepNoField;
  const Real6 ux = Extended(ex) / Extended(m);
  const Real6 uy = Extended(ey) / Extended(m);
  if (kind == FieldLine) {
    nx = Extended(x) + Extended(h) * Extended(ux);
    ny = Extended(y) + Extended(h) * Extended(uy);
    const int32_t tx = Tenths(nx.AsDouble());
    const int32_t ty = Tenths(ny.AsDouble());
    for (int i = 0; i < charges.count; ++i) {
      if (tx == charges.HitX[i] && ty == charges.HitY[i]) return StepIntoCharge;
    }
  } else {
    nx = Extended(x) + Extended(h) * Extended(uy);
    ny = Extended(y) + Extended(h) * -Extended(ux);
  }
  return StepMade;
}

// The same step, bit for bit, mostly in double. Each stored value is first computed
// in double; the extended result lies within a proven bound of it, so unless the
// 40-bit rounding of the double value lies within that bound of a tie, both round to
// the same Real6. Otherwise (a few cases in a thousand) that one value is computed
// again in extended. Inputs are stored values (40 bits, exact in double), and for a
// point inside the drawing area X[i] - x needs at most 50 bits, so it is exact too.
// Values near the ends of the stored range (below 2^-127, from 2^126) send the whole
// step the extended way, which flushes them to zero or stops on the overflow error
// just where the plain step does.
// A stored value held in a double: storing it again changes nothing.
inline Real6 StoredValue(double v) { return Real6(Extended(v)); }

namespace fast_step {

inline uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }
inline double FromBits(uint64_t b) { return std::bit_cast<double>(b); }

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
// Store rounds r, whose error is below half the Window in units, to 40 bits with halves
// away from zero: the bits below the 40th are the low 13 bits of the double, the
// tie is 0x1000 there, and unless r lies within Window units of the tie, the
// extended result rounds the same way. Near a power of two the other binade's tie
// lies at least 2048 units away, so the binade cannot matter. False outside
// 2^-127 .. 2^126 (zero included).
constexpr uint64_t TieWindow = 16;
template <uint64_t Window = TieWindow, typename Exact>
inline bool Store(double r, double& out, Exact exact) {
  static_assert(Window <= 256);
  const uint64_t b = Bits(r);
  const uint64_t rounded = (b + 0x1000) & ~uint64_t{0x1FFF};
  if ((rounded << 1) - (uint64_t{1023 - 127} << 53) >= (uint64_t{253} << 53)) [[unlikely]] return false;
  if (((b + (Window - 0x1000)) & 0x1FFF) <= 2 * Window) [[unlikely]] {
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

// Two lanes at once, with the same IEEE operations as the scalar forms (each lane
// of a packed operation is the scalar operation). Rounded gives both lanes rounded
// as Store rounds; NearTie marks (in the low half of each lane) the lanes within
// TieWindow of a tie, which Store would compute in extended.
inline __m128i Rounded(__m128d r) {
  return _mm_and_si128(_mm_add_epi64(_mm_castpd_si128(r), _mm_set1_epi64x(0x1000)),
                       _mm_set1_epi64x(~int64_t{0x1FFF}));
}
inline __m128i NearTie(__m128d r) {
  // The low 13 bits, moved so that the window around the tie is 0..2 TieWindow; the
  // high half of each lane is then 0, so a 32-bit compare sees the whole value.
  const __m128i low = _mm_and_si128(_mm_add_epi64(_mm_castpd_si128(r), _mm_set1_epi64x(int64_t{TieWindow} - 0x1000)),
                                    _mm_set1_epi64x(0x1FFF));
  return _mm_cmpgt_epi32(_mm_set1_epi64x(2 * TieWindow + 1), low);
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
  good = _mm_andnot_si128(NearTie(d0), good);
  const __m128d c0 = _mm_mul_pd(_mm_mul_pd(d, d), d);
  const __m128d c = _mm_castsi128_pd(Rounded(c0));
  good = _mm_andnot_si128(NearTie(c0), good);
  const __m128d w0 = _mm_div_pd(_mm_set1_pd(1.0), c);
  w = _mm_castsi128_pd(Rounded(w0));
  good = _mm_andnot_si128(NearTie(w0), good);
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
  return BothLanes(_mm_andnot_si128(NearTie(r), _mm_castpd_si128(small)));
}

// The length m0 of the sums with its rounding m: the sums are 0 or between 2^-63
// and 2^88 (see SumPair), so only 0, the vanishing field, needs the scalar form.
inline bool LengthPair(__m128d m0, __m128d m) {
  const __m128d inRange = _mm_cmpge_pd(m, _mm_set1_pd(0x1p-127));
  return BothLanes(_mm_andnot_si128(NearTie(m0), _mm_castpd_si128(inRange)));
}
// The unit vector u0 = (ex, ey) / m with its rounding u: |u| <= 1, but a component
// may fall below 2^-127 (or be 0), which the scalar form handles.
inline bool UnitPair(__m128d u0, __m128d u) {
  const __m128d inRange = _mm_cmpge_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), u), _mm_set1_pd(0x1p-127));
  return BothLanes(_mm_andnot_si128(NearTie(u0), _mm_castpd_si128(inRange)));
}
// The next point p + t, t = h d, both coordinates at once, as StoreSum's first case.
// A point inside the drawing area has coordinates of at least 0.025, so with
// |t| <= 4 |r| the result is at least 0.02; with |h| < 2^100 it stays in range.
inline bool AdvancePair(__m128d p, __m128d t, double h, __m128d& out) {
  const __m128d r = _mm_add_pd(p, t);
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d small = _mm_cmple_pd(_mm_andnot_pd(sign, t), _mm_mul_pd(_mm_set1_pd(4.0), _mm_andnot_pd(sign, r)));
  out = _mm_castsi128_pd(Rounded(r));
  return std::fabs(h) < 0x1p100 && BothLanes(_mm_andnot_si128(NearTie(r), _mm_castpd_si128(small)));
}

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

// ExactTraceStep, computed mostly in double; the same results bit for bit for any
// point inside the drawing area. The distances and weights of all charges come
// first (they do not depend on each other), then the sums in table order.
// Takes and gives the stored values as doubles.
inline TraceStepResult ExactTraceStepOfDoubles(const TraceCharges& charges, double x, double y, double h,
                                               TraceKind kind, double& nx, double& ny) {
  Real6 rx, ry;
  const TraceStepResult result =
      ExactTraceStep(charges, StoredValue(x), StoredValue(y), StoredValue(h), kind, rx, ry);
  nx = rx.AsDouble();
  ny = ry.AsDouble();
  return result;
}

namespace fast_step {
// TraceStep for any count of charges.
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
    if (SumPair(sums, t, next)) [[likely]] {
      sums = next;
      continue;
    }
    double ex = _mm_cvtsd_f64(sums), ey = _mm_cvtsd_f64(_mm_unpackhi_pd(sums, sums));
    if (!Accumulate(ex, charges.Q[i], to[2 * i], w[i], ex) || !Accumulate(ey, charges.Q[i], to[2 * i + 1], w[i], ey)) {
      return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
    }
    sums = _mm_set_pd(ey, ex);
  }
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
  if (kind == FieldLine) {
    const int32_t tx = Tenths(nx);
    const int32_t ty = Tenths(ny);
    for (int i = 0; i < count; ++i) {
      if (tx == charges.HitX[i] && ty == charges.HitY[i]) return StepIntoCharge;
    }
  }
  return StepMade;
}
}  // namespace fast_step

// Small enough to sit in the caller's loop: one charge takes its own path there.
[[gnu::always_inline]] inline TraceStepResult TraceStep(const TraceCharges& charges, double px, double py,
                                                        double hd, TraceKind kind, double& nx, double& ny) {
  if (charges.count == 1) {
    TraceStepResult result;
    if (fast_step::SingleChargeStep(charges, px, py, hd, kind, nx, ny, result)) [[likely]] return result;
  }
  return fast_step::TableStep(charges, px, py, hd, kind, nx, ny);
}

// Whether an equipotential trace ends as soon as its point comes back exactly to a
// point it held before with its closure test running; for tests only.
extern bool TraceEndsOnExactReturn;

// Traces from (x, y) as TraceLine does, reading the step from h at every step and
// handing every segment to draw(x1, y1, x2, y2).
template <typename Draw>
void TraceSegments(const TraceCharges& charges, Real6 start_x, Real6 start_y, TraceKind kind, const Real6& h,
                   Draw&& draw) {
  int16_t stepCount = 0;
  double x = start_x.AsDouble();
  double y = start_y.AsDouble();
  const int32_t startX = PixelX(x);
  const int32_t startY = PixelY(y);
  long segments = 0;
  bool first = true;
  // The exact return: from the moment the closure test runs, the next point depends
  // on the current point alone, so a point held twice repeats the segments between
  // for ever. Brent's cycle search keeps one point and doubles the span it watches.
  double heldX = 0.0, heldY = 0.0;
  bool holding = false;
  long span = 1;
  long watched = 0;
  for (;;) {
    const int32_t px = PixelX(x);
    const int32_t py = PixelY(y);
    if (!(0 < px && px < 620 && 0 < py && py < 342)) return;
    if (kind == FieldLine) {
      if (!first) ++stepCount;
      first = false;
      if (stepCount == FieldLineStepLimit) return;
    }
    double nx, ny;
    if (TraceStep(charges, x, y, h.AsDouble(), kind, nx, ny) != StepMade) return;
    const int32_t qx = PixelX(nx);
    const int32_t qy = PixelY(ny);
    draw(px, py, qx, qy);
    x = nx;
    y = ny;
    if (kind == Equipotential) {
      if (stepCount < ClosureMinSteps) {
        ++stepCount;
      } else {
        if (std::abs(startX - qx) < ClosureTolerance && std::abs(startY - qy) < ClosureTolerance) return;
        if (TraceEndsOnExactReturn) {
          if (holding && x == heldX && y == heldY) return;
          if (watched == span) {
            holding = false;
            span *= 2;
            watched = 0;
          }
          if (!holding) {
            heldX = x;
            heldY = y;
            holding = true;
          }
          ++watched;
        }
      }
      if (++segments == EquipotentialStepLimit) return;
    }
  }
}
