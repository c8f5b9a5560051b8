// SPDX-License-Identifier: MIT
// One tracer step for several traces at once, one trace a lane (lanes.h): the
// operations of the fast step in the same order, each lane's stored values the
// exact ones. A value whose double result lies near a rounding tie is computed again
// for its lane alone, the charge's weight and terms by the scalar forms; a lane that
// needs more (the range's ends, the vanishing field, a tie after the sums) is
// flagged for the caller to step by the scalar step.
#pragma once

#include "field/fan_trace.h"
#include "field/lanes.h"
#include "field/tie_test.h"
#include "field/trace_charges.h"
#include "field/trace_kind.h"

namespace LANES_NS {

// How far (in units of the double result's last place) each value may lie from the
// extended result, rounded up: below 2.1 for a distance or a cube, 1.1 for a
// reciprocal or a quotient, 5.1 for a sum whose term is at most 4 times the sum
// (tie_test.h proves these bounds). Sums have a test of their own (SumStores).
constexpr int64_t DistanceWindow = 3;
constexpr int64_t CubeWindow = 3;
constexpr int64_t QuotientWindow = 2;

// The sum s + a b of a stored value s and a product rounded once, t = a b, as the
// stored value it rounds to, in stored; gives the lanes where that value is the
// extended result's rounding, as the scalar StoreSum's.
//
// r = s + t lies within 2^-53 (1 + 2^-10) (|t| + |r|) of the extended result
// (tie_test.h): below 5.1 units of r while |t| <= 4 |r|, below 66 while
// |t| <= 64 |r|, so r rounds as the extended result does unless it lies within
// that many units of the tie (with the range test that SumPair shows is not needed).
//
// With a fused multiply the residual of the product is known exactly, and where the
// sum is exact (r - s is t and r - t is s: true of every sum whose fields cancel
// to a quarter of the term or less, by Sterbenz's lemma) c = r + residual lies
// within half a unit of the exact value s + a b, and the extended result within
// 2^-64 (|t| + |r|) (1 + 2^-52) of that (two roundings to 64 bits), which is below
// 3000 2^-64 2 |c| (1 + 2^-52) < 1.5 units of c while |t| + |r| <= 3000 |c|: c
// rounds as it does unless it lies within 2 units of the tie. Such a c is at least
// 2^-63 / 3000 (a term's least size), inside the stored range. With a residual of 0
// c is the exact value, and so is the extended result, even on a tie.
LANES_INLINE unsigned StoredSum(D s, D a, D b, D& stored) {
  const D t = Mul(a, b);
  const D r = Add(s, t);
  const D at = Abs(t), ar = Abs(r);
#if defined(LANES_FUSED)
  const D residual = Residual(a, b, t);
  const D c = Add(r, residual);
  const D sumExact = AndMask(EqualMask(Sub(r, s), t), EqualMask(Sub(r, t), s));
  const D small = AndMask(LessEqualMask(at, Mul(Set(4.0), ar)), ClearOfTieMask(r, 6));
  const D exact = AndMask(sumExact, EqualMask(residual, Set(0.0)));
  const D cancelling = AndMask(AndMask(sumExact, LessEqualMask(Add(at, ar), Mul(Set(3000.0), Abs(c)))),
                               ClearOfTieMask(c, 2));
  stored = Select(sumExact, Rounded(c), Rounded(r));
  return Lanes(OrMask(OrMask(small, exact), cancelling));
#else
  stored = Rounded(r);
  const unsigned small = LessEqual(at, Mul(Set(4.0), ar)) & ~NearTie(r, 6);
  const unsigned cancelling = LessEqual(at, Mul(Set(64.0), ar)) & ~NearTie(r, 66);
  return small | cancelling;
#endif
}

// Steps every lane from (x, y) with step h; the next points go to (nx, ny). For a
// flagged lane the next point is to be thrown away.
// The lanes' sums after charge i again, by the scalar forms, for the lanes in redo:
// the sums before it in lastX, lastY, after it into nextX, nextY. Gives the lanes
// that need the scalar step.
[[gnu::cold, gnu::noinline]] LANES_TARGET inline unsigned SumsByScalar(const TraceCharges& charges, int i,
                                                                      const double* x, const double* y,
                                                                      unsigned redo, const double* lastX,
                                                                      const double* lastY, double* nextX,
                                                                      double* nextY) {
  unsigned scalar = 0;
  for (int lane = 0; lane < Width; ++lane) {
    if (!(redo >> lane & 1)) continue;
    const double la = charges.X[i] - x[lane], lb = charges.Y[i] - y[lane];
    double weight;
    if (!fast_step::Weight(la, lb, weight) ||
        !fast_step::Accumulate(lastX[lane], charges.Q[i], la, weight, nextX[lane]) ||
        !fast_step::Accumulate(lastY[lane], charges.Q[i], lb, weight, nextY[lane])) {
      scalar |= 1u << lane;
    }
  }
  return scalar;
}

// Steps every lane from (x, y) with step h; the next points go to (nx, ny). For a
// flagged lane the next point is to be thrown away.
LANES_TARGET inline LanesStepped StepLanes(const TraceCharges& charges, TraceKind kind, const double* x,
                                            const double* y, const double* h, double* nx, double* ny) {
  const D px = Load(x), py = Load(y);
  // The weights q w of every charge first: they do not depend on each other.
  D weights[MaxCharges];
  unsigned weightTies[MaxCharges];
  D nearest = Set(1e300);  // the smallest distance to a charge
  for (int i = 0; i < charges.count; ++i) {
    // X[i] - x is exact (see tie_test.h), so is q w.
    const D a = Sub(Set(charges.X[i]), px);
    const D b = Sub(Set(charges.Y[i]), py);
    const D d0 = Sqrt(Add(Mul(a, a), Mul(b, b)));
    const D d = Rounded(d0);
    const D c0 = Mul(Mul(d, d), d);
    const D c = Rounded(c0);
    const D w0 = Div(Set(1.0), c);
    weights[i] = Mul(Set(charges.Q[i]), Rounded(w0));
    nearest = Min(nearest, d);
    // For 2^-40 <= d < 2^6 the cube, its reciprocal and the terms lie well inside
    // the stored range and the sums need no range test (tie_test.h, SumPair).
    weightTies[i] = NearTie(d0, DistanceWindow) | Less(d, Set(0x1p-40)) | (AllLanes & ~Less(d, Set(0x1p6))) |
                    NearTie(c0, CubeWindow) | NearTie(w0, QuotientWindow);
  }
  // Then the sums, in table order.
  D ex = Set(0.0), ey = Set(0.0);
  unsigned scalar = 0;
  for (int i = 0; i < charges.count; ++i) {
    const D a = Sub(Set(charges.X[i]), px);
    const D b = Sub(Set(charges.Y[i]), py);
    D sx, sy;
    unsigned redo = weightTies[i] | (AllLanes & ~(StoredSum(ex, a, weights[i], sx) & StoredSum(ey, b, weights[i], sy)));
    redo &= ~scalar;  // a lane already given up needs nothing more
    if (redo != 0) [[unlikely]] {
      alignas(32) double nextX[Width], nextY[Width], lastX[Width], lastY[Width];
      Store(nextX, sx);
      Store(nextY, sy);
      Store(lastX, ex);
      Store(lastY, ey);
      scalar |= SumsByScalar(charges, i, x, y, redo, lastX, lastY, nextX, nextY);
      sx = Load(nextX);
      sy = Load(nextY);
    }
    ex = sx;
    ey = sy;
  }
  // The length of the field and the unit vector: a vanishing field, a component
  // below the stored range or a tie sends the lane to the scalar step.
  const D m0 = Sqrt(Add(Mul(ex, ex), Mul(ey, ey)));
  const D m = Rounded(m0);
  scalar |= NearTie(m0, DistanceWindow) | (AllLanes & ~(LessEqual(Set(0x1p-127), m)));
  const D ux0 = Div(ex, m), uy0 = Div(ey, m);
  const D ux = Rounded(ux0), uy = Rounded(uy0);
  scalar |= NearTie(ux0, QuotientWindow) | NearTie(uy0, QuotientWindow);
  // A component of 0 comes from a sum of 0, which moves the point by h 0 = 0.
  const D tiny = Set(0x1p-127), zero = Set(0.0);
  scalar |= AllLanes & ~((LessEqual(tiny, Abs(ux)) | Equal(ux, zero)) & (LessEqual(tiny, Abs(uy)) | Equal(uy, zero)));
  // (ux, uy) for field lines, (uy, -ux) for equipotential lines; h (-ux) = (-h) ux.
  const D hs = Load(h);
  const D dx = kind == FieldLine ? ux : uy;
  const D dy = kind == FieldLine ? hs : Sub(zero, hs);
  const D dyFactor = kind == FieldLine ? uy : ux;
  // A point inside the drawing area is at least 0.025 from 0, so a next point that
  // is not 0 lies well inside the stored range for |h| < 2^100.
  D nextX, nextY;
  scalar |= AllLanes & ~(StoredSum(px, hs, dx, nextX) & StoredSum(py, dy, dyFactor, nextY) & Less(Abs(hs), Set(0x1p100)));
  Store(nx, nextX);
  Store(ny, nextY);
  // The next point lies in a charge's box only within 0.071 of its node, so within
  // 0.071 + |h| of the point now.
  const unsigned nearCharge = Less(nearest, Add(Abs(hs), Set(0.08)));
  return {scalar, nearCharge};
}

}  // namespace LANES_NS
