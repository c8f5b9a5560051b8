// SPDX-License-Identifier: MIT
// One tracer step for several traces at once, one trace a lane (lanes.h): the
// operations of the fast step in the same order, each lane's stored values the
// exact ones. A value whose double result lies near a rounding tie is computed again
// for its lane alone, the charge's weight and terms by the scalar forms; a lane that
// needs more (the range's ends, the vanishing field, a tie after the sums) is
// flagged for the caller to step by the scalar step.
#pragma once

#include <cmath>

#include "field/fan_trace.h"
#include "field/lanes.h"
#include "field/tie_test.h"
#include "field/trace_charges.h"
#include "field/trace_kind.h"

namespace LANES_NS {

// A distance, a cube, a reciprocal and a quotient are tested with the windows of
// tie_test.h; sums have a test of their own (StoredSum).
using fast_step::CubeWindow;
using fast_step::DistanceWindow;
using fast_step::QuotientWindow;

// How a lane's sums are tested: the window around the tie (as WindowMove and
// WindowBound make it), and at most how many times the new sum the stored sum
// before it may be.
struct SumTest {
  D moveBy, bound, most;
};
// The sum s + a b of a stored value s and the product a b, as the stored value it
// rounds to, in stored. Gives the lanes where that value is the rounding of the
// extended result X, as the scalar StoreSum's.
//
// With t = a b, the product rounded once, the residual a b - t is a double, known
// exactly (lanes.h), and so is the error of r = s + t (Knuth's two-sum), so the
// exact value is E = r + error + residual. The stored value is that of c = r +
// residual, which waits on s through two additions only. Where error and residual
// are both 0, r is E and X, even on a tie. Otherwise c lies within |error| + half a
// unit of E, below 1.5 units of c (|r| is at most |c| (1 + 2^-43)). While |s| <=
// 1023 |c|, |t| is below 1024.01 |c|, and X, rounded to 64 bits twice, lies within
// 2^-64 (|t| + |X|) (1 + 2^-52) of E, below 0.51 units of c (a unit of c is above
// 2^-53 |c|): 2.01 in all, so c rounds as X does unless it lies within 2 units of
// the tie (tie_test.h). Such a c is at least 2^-61 / 1024 (a term's least size),
// inside the stored range. The test takes |s| rather than |t|, which the fused form
// below does not otherwise need.
//
// With a fused multiply-add, c is E rounded once, within half a unit of E and so
// within 1.01 units of X: c rounds as X does unless it lies within 1 unit of the
// tie, and the chain from s to c is a single operation.
LANES_INLINE M StoredSum(D s, D a, D b, const SumTest& test, D& stored) {
#if defined(LANES_FUSED)
  const D c = MulAdd(a, b, s);
#else
  const D t = Mul(a, b);
  const D r = Add(s, t);
  const D residual = Residual(a, b, t);
  const D c = Add(r, residual);
#endif
  M clearOfTie;
  stored = RoundedClearOfTie(c, test.moveBy, test.bound, clearOfTie);
  const M clear = And(LessEqual(Abs(s), Mul(test.most, Abs(c))), clearOfTie);
  if (!All(clear)) [[unlikely]] {
#if defined(LANES_FUSED)
    const D t = Mul(a, b);
    const D r = Add(s, t);
    const D residual = Residual(a, b, t);
#endif
    const D sPart = Sub(r, t), tPart = Sub(r, sPart);
    const D error = Add(Sub(s, sPart), Sub(t, tPart));
    stored = Rounded(c);
    return Or(clear, And(Equal(error, Set(0.0)), Equal(residual, Set(0.0))));
  }
  return clear;
}
// StoredSum, adding the lanes where stored is not that value to redo.
LANES_INLINE void StoredSum(D s, D a, D b, const SumTest& test, D& stored, unsigned& redo) {
  const M clear = StoredSum(s, a, b, test, stored);
  if (!All(clear)) [[unlikely]] redo |= Lanes(Not(clear));
}
#if defined(LANES_FUSED)
constexpr int64_t SumTieWindow = 1;
#else
constexpr int64_t SumTieWindow = 2;
#endif
// The test of sums whose products may be rounded.
LANES_INLINE SumTest RoundedProducts() { return {WindowMove(SumTieWindow), WindowBound(SumTieWindow), Set(1023.0)}; }
// The test of sums in the lanes of exact, where every product a b is exact: X is
// then E rounded once to 64 bits, within 2^-64 |E| of E whatever the sum cancels,
// and c (E rounded once, by either form) within half a unit: c rounds as X does
// unless it lies on the tie. For a point on a node's column (or row) every
// offset a is an integer, below 64 in a lane not given up on, and q w has at most
// 42 bits, so a q w has at most 48. Such a sum is 0 or at least 2^-58: a term that
// is not 0 is at least w > 2^-18 (c < 2^18) and a multiple of 2^-57, and a sum that
// it cancels is at least half of it, a stored value that is a multiple of 2^-58.
LANES_INLINE SumTest TestOfSums(M exact) {
  const SumTest rounded = RoundedProducts();
  return {Select(exact, WindowMove(0), rounded.moveBy), Select(exact, WindowBound(0), rounded.bound),
          Select(exact, Set(HUGE_VAL), rounded.most)};
}
// The lanes where v is a whole number below 2^52 (a lane left out is only tested
// the longer way).
LANES_INLINE M Whole(D v) {
  const D magnitude = Abs(v), big = Set(0x1p52);
  return Equal(Sub(Add(magnitude, big), big), magnitude);
}

// The weights q w of the charges in tied again, by the scalar form, for the lanes
// whose weight was not clear of a tie. Gives the lanes that need the scalar step.
[[gnu::cold, gnu::noinline]] LANES_TARGET inline unsigned WeightsByScalar(const TraceCharges& charges, uint32_t tied,
                                                                         const double* x, const double* y,
                                                                         const M* weightsClear, D* weights) {
  unsigned scalar = 0;
  for (; tied != 0; tied &= tied - 1) {
    const int i = __builtin_ctz(tied);
    alignas(32) double laneWeights[Width];
    Store(laneWeights, weights[i]);
    const unsigned lanes = ~Lanes(weightsClear[i]);
    for (int lane = 0; lane < Width; ++lane) {
      if (!(lanes >> lane & 1)) continue;
      double w;
      if (fast_step::Weight(charges.X[i] - x[lane], charges.Y[i] - y[lane], w)) {
        laneWeights[lane] = charges.Q[i] * w;
      } else {
        scalar |= 1u << lane;
      }
    }
    weights[i] = Load(laneWeights);
  }
  return scalar;
}

// The lanes' sums after charge i again, by the scalar forms, for the lanes in redo:
// the sums before it in lastX, lastY, after it into nextX, nextY; the lanes'
// weights q w in weights. Gives the lanes that need the scalar step.
[[gnu::cold, gnu::noinline]] LANES_TARGET inline unsigned SumsByScalar(const TraceCharges& charges, int i,
                                                                      const double* x, const double* y,
                                                                      unsigned redo, const double* weights,
                                                                      const double* lastX, const double* lastY,
                                                                      double* nextX, double* nextY) {
  unsigned scalar = 0;
  for (int lane = 0; lane < Width; ++lane) {
    if (!(redo >> lane & 1)) continue;
    const double la = charges.X[i] - x[lane], lb = charges.Y[i] - y[lane];
    // q w is exact, so is w = q w / q (a charge of 0 has its weight computed again).
    double weight = charges.Q[i] != 0.0 ? weights[lane] / charges.Q[i] : 0.0;
    if ((charges.Q[i] == 0.0 && !fast_step::Weight(la, lb, weight)) ||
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
  M weightsClear[MaxCharges];  // the lanes whose weight is clear of every tie
  D nearest = Set(1e300), farthest = Set(0.0);  // the distances to the charges
  // First the distances, then the cubes and their reciprocals: a loop with one
  // long operation lets more of its rounds run at once.
  D distances[MaxCharges], offsetX[MaxCharges], offsetY[MaxCharges];
  for (int i = 0; i < charges.count; ++i) {
    // X[i] - x is exact (see tie_test.h), so is q w.
    const D a = offsetX[i] = Sub(Set(charges.X[i]), px);
    const D b = offsetY[i] = Sub(Set(charges.Y[i]), py);
    const D d0 = Sqrt(Add(Mul(a, a), Mul(b, b)));
    const D d = Rounded(d0);
    // On a charge's row or column d0 is |a| or |b| exactly (a root within a quarter
    // unit of it, as the extended root is), so d is stored as it is even on a tie.
    // There a b is 0, and elsewhere only where the smaller offset lies below 2^-537,
    // far too small to move either root off the larger one.
    distances[i] = d;
    nearest = Min(nearest, d);
    farthest = Max(farthest, d);
    weightsClear[i] = Or(ClearOfTie(d0, DistanceWindow), Equal(Mul(a, b), Set(0.0)));
  }
  uint32_t tied = 0;  // the charges whose weight is not clear in some lane
  static_assert(MaxCharges <= 32, "tied has a bit for each charge");
  for (int i = 0; i < charges.count; ++i) {
    const D d = distances[i];
    const D c0 = Mul(Mul(d, d), d);
    M clearCube, clearReciprocal;
    const D c = RoundedClearOfTie(c0, CubeWindow, clearCube);
    const D w0 = Div(Set(1.0), c);
    weights[i] = Mul(Set(charges.Q[i]), RoundedClearOfTie(w0, QuotientWindow, clearReciprocal));
    weightsClear[i] = And(weightsClear[i], And(clearCube, clearReciprocal));
    tied |= static_cast<uint32_t>(!All(weightsClear[i])) << i;
  }
  // For 2^-40 <= d < 2^6 the cube, its reciprocal and the terms lie well inside the
  // stored range and the sums need no range test (tie_test.h, SumPair); a lane
  // outside it is given up on, whatever its sums.
  unsigned scalar = Lanes(Or(Less(nearest, Set(0x1p-40)), Not(Less(farthest, Set(0x1p6)))));
  // The weights near a tie made right before the sums, which then wait on no
  // scalar work but their own.
  if (tied != 0) [[unlikely]] scalar |= WeightsByScalar(charges, tied, x, y, weightsClear, weights);
  // Then the sums, in table order; on a node's column the x sums' products are
  // exact, on its row the y sums'.
  const SumTest testX = TestOfSums(Whole(px)), testY = TestOfSums(Whole(py));
  D ex = Set(0.0), ey = Set(0.0);
  for (int i = 0; i < charges.count; ++i) {
    const D a = offsetX[i], b = offsetY[i];
    D sx, sy;
    // The lanes to redo, but for those given up on (they need nothing more): only
    // a sum not clear costs a test of the mask.
    unsigned redo = 0;
    StoredSum(ex, a, weights[i], testX, sx, redo);
    StoredSum(ey, b, weights[i], testY, sy, redo);
    redo &= ~scalar;
    if (redo != 0) [[unlikely]] {
      alignas(32) double nextX[Width], nextY[Width], lastX[Width], lastY[Width], laneWeights[Width];
      Store(nextX, sx);
      Store(nextY, sy);
      Store(lastX, ex);
      Store(lastY, ey);
      Store(laneWeights, weights[i]);
      scalar |= SumsByScalar(charges, i, x, y, redo, laneWeights, lastX, lastY, nextX, nextY);
      sx = Load(nextX);
      sy = Load(nextY);
    }
    ex = sx;
    ey = sy;
  }
  // The length of the field and the unit vector: a vanishing field, a component
  // below the stored range or a tie sends the lane to the scalar step.
  const D m0 = Sqrt(Add(Mul(ex, ex), Mul(ey, ey)));
  M clearM, clearX, clearY;
  const D m = RoundedClearOfTie(m0, DistanceWindow, clearM);
  M kept = And(clearM, LessEqual(Set(0x1p-127), m));  // the lanes not given up on
  const D ux0 = Div(ex, m), uy0 = Div(ey, m);
  const D ux = RoundedClearOfTie(ux0, QuotientWindow, clearX), uy = RoundedClearOfTie(uy0, QuotientWindow, clearY);
  kept = And(kept, And(clearX, clearY));
  // A component of 0 comes from a sum of 0, which moves the point by h 0 = 0.
  const D tiny = Set(0x1p-127), zero = Set(0.0);
  kept = And(kept, And(Or(LessEqual(tiny, Abs(ux)), Equal(ux, zero)), Or(LessEqual(tiny, Abs(uy)), Equal(uy, zero))));
  // (ux, uy) for field lines, (uy, -ux) for equipotential lines; h (-ux) = (-h) ux.
  const D hs = Load(h);
  const D dx = kind == FieldLine ? ux : uy;
  const D dy = kind == FieldLine ? hs : Sub(zero, hs);
  const D dyFactor = kind == FieldLine ? uy : ux;
  // A point inside the drawing area is at least 0.025 from 0, so a next point that
  // is not 0 lies well inside the stored range for |h| < 2^100.
  D nextX, nextY;
  const SumTest rounded = RoundedProducts();
  const M advanced = And(And(StoredSum(px, hs, dx, rounded, nextX), StoredSum(py, dy, dyFactor, rounded, nextY)),
                         Less(Abs(hs), Set(0x1p100)));
  Store(nx, nextX);
  Store(ny, nextY);
  // The next point lies in a charge's box only within 0.071 of its node, so within
  // 0.071 + |h| of the point now.
  const unsigned nearCharge = Lanes(Less(nearest, Add(Abs(hs), Set(0.08))));
  return {scalar | Lanes(Not(And(kept, advanced))), nearCharge};
}

}  // namespace LANES_NS
