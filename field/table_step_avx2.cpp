// SPDX-License-Identifier: MIT
// Built for any x86-64: only the functions marked for AVX2 use it.
#include "field/table_step_avx2.h"

#if defined(__x86_64__)
#define FIELDLINES_LANES_AVX2
#include "field/fast_step.h"
#include "field/lanes.h"

namespace lanes_avx2 {
namespace {
using fast_step::CubeWindow, fast_step::DistanceWindow, fast_step::QuotientWindow, fast_step::SumWindow;

// A group of four charges (a lane each): their offsets from the point, strengths,
// weights and terms q (a, b) w.
struct Group {
  D a, b, q, w, tx, ty;
};

// Charges i .. i + n - 1 into a group; the lanes past n hold a charge of 0 at the
// grid's origin. Its terms are 0, and a sum plus 0 is that sum, which rounds to
// itself and lies far from a tie (a sum is never -0: it starts at +0, and only
// -0 + -0 gives -0), so those lanes change nothing.
LANES_INLINE void Take(const TraceCharges& charges, int i, int n, D px, D py, Group& g) {
  if (n == Width) [[likely]] {
    g.a = Sub(Load(charges.X + i), px);
    g.b = Sub(Load(charges.Y + i), py);
    g.q = Load(charges.Q + i);
    return;
  }
  // Loaded with a mask (lanes past n read as 0), not through memory written just
  // before: such a load would wait for those stores to leave the core.
  const __m256i first = _mm256_cmpgt_epi64(_mm256_set1_epi64x(n), _mm256_setr_epi64x(0, 1, 2, 3));
  g.a = Sub(_mm256_maskload_pd(charges.X + i, first), px);
  g.b = Sub(_mm256_maskload_pd(charges.Y + i, first), py);
  g.q = _mm256_maskload_pd(charges.Q + i, first);
}

// The weights and terms of the first n lanes, as WeightPair (X[i] - x is exact, see
// tie_test.h); gives the lanes whose weight needs more than the packed form.
LANES_INLINE unsigned Weights(Group& g, int n) {
  M clearD, clearC, clearW;
  const D d = RoundedClearOfTie(Sqrt(Add(Mul(g.a, g.a), Mul(g.b, g.b))), DistanceWindow, clearD);
  const D c = RoundedClearOfTie(Mul(Mul(d, d), d), CubeWindow, clearC);
  g.w = RoundedClearOfTie(Div(Set(1.0), c), QuotientWindow, clearW);
  const M inRange = And(LessEqual(Set(0x1p-40), d), Less(d, Set(0x1p6)));
  const M clear = And(inRange, And(And(clearD, clearC), clearW));
  // q a is exact (a has at most 50 bits, q is -4..4), so (q a) w is q a w rounded
  // once, as a (q w) is.
  g.tx = Mul(Mul(g.q, g.a), g.w);
  g.ty = Mul(Mul(g.q, g.b), g.w);
  return ((1u << n) - 1) & ~Lanes(clear);
}

// The weights of the lanes in redo (bit k for lane k) again one at a time, and the
// group's terms from them. False where the step is to be taken the exact way.
[[gnu::cold, gnu::noinline]] LANES_TARGET bool WeightsByScalar(unsigned redo, Group& g) {
  alignas(32) double a[Width], b[Width], w[Width];
  Store(a, g.a);
  Store(b, g.b);
  Store(w, g.w);
  for (int k = 0; k < Width; ++k) {
    if ((redo >> k & 1) && !fast_step::Weight(a[k], b[k], w[k])) return false;
  }
  g.w = Load(w);
  g.tx = Mul(Mul(g.q, g.a), g.w);
  g.ty = Mul(Mul(g.q, g.b), g.w);
  return true;
}

// The sums after the group, one charge at a time as TableStep adds them, into next;
// false where the step is to be taken the exact way.
[[gnu::noinline]] LANES_TARGET bool SumsOneByOne(__m128d sums, Group g, __m128d& next) {
  alignas(32) double a[Width], b[Width], q[Width], w[Width], tx[Width], ty[Width];
  Store(a, g.a);
  Store(b, g.b);
  Store(q, g.q);
  Store(w, g.w);
  Store(tx, g.tx);
  Store(ty, g.ty);
  for (int k = 0; k < Width; ++k) {
    if (!fast_step::SumPair(sums, _mm_set_pd(ty[k], tx[k]), next) &&
        !fast_step::AccumulateByScalar(sums, q[k], a[k], b[k], w[k], next)) {
      return false;
    }
    sums = next;
  }
  return true;
}

// The lanes where the sum r = s + t rounds as the extended sum does, as the scalar
// StoreSum's first two cases test: within 5.1 units of it while |t| <= 4 |r|, 66
// while |t| <= 64 |r|.
LANES_INLINE M Stores(D t, D r) {
  const D at = Abs(t), ar = Abs(r);
  return Or(And(LessEqual(at, Mul(Set(4.0), ar)), ClearOfTie(r, SumWindow)),
            And(LessEqual(at, Mul(Set(64.0), ar)), ClearOfTie(r, 66)));
}

// The sums after a group: each SumPair's sum from the one before, rounded; their
// tests (Stores) wait for all four, two charges to a vector. Where one fails, the
// group's sums are made again one by one.
LANES_INLINE bool AddGroup(__m128d& sums, const Group& g) {
  const D low = _mm256_unpacklo_pd(g.tx, g.ty), high = _mm256_unpackhi_pd(g.tx, g.ty);  // charges 0, 2 | 1, 3
  const __m128d r0 = _mm_add_pd(sums, _mm256_castpd256_pd128(low));
  const __m128d s0 = _mm_castsi128_pd(fast_step::Rounded(r0));
  const __m128d r1 = _mm_add_pd(s0, _mm256_castpd256_pd128(high));
  const __m128d s1 = _mm_castsi128_pd(fast_step::Rounded(r1));
  const __m128d r2 = _mm_add_pd(s1, _mm256_extractf128_pd(low, 1));
  const __m128d s2 = _mm_castsi128_pd(fast_step::Rounded(r2));
  const __m128d r3 = _mm_add_pd(s2, _mm256_extractf128_pd(high, 1));
  const D r02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(r0), r2, 1);
  const D r13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(r1), r3, 1);
  if (!All(And(Stores(low, r02), Stores(high, r13)))) [[unlikely]] {
    __m128d next;
    if (!SumsOneByOne(sums, g, next)) return false;
    sums = next;
    return true;
  }
  sums = _mm_castsi128_pd(fast_step::Rounded(r3));
  return true;
}

LANES_TARGET TraceStepResult TableStep(const TraceCharges& charges, double px, double py, double hd,
                                       TraceKind kind, double& nx, double& ny) {
  const int count = charges.count;
  const D pxs = Set(px), pys = Set(py);
  __m128d sums = _mm_setzero_pd();
  // The weights of every group first: they do not depend on each other.
  auto size = [count](int i) { return count - i < Width ? count - i : Width; };
  Group groups[(MaxCharges + Width - 1) / Width];
  unsigned redo[(MaxCharges + Width - 1) / Width];
  for (int i = 0; i < count; i += Width) {
    Take(charges, i, size(i), pxs, pys, groups[i / Width]);
    redo[i / Width] = Weights(groups[i / Width], size(i));
  }
  for (int i = 0; i < count; i += Width) {
    Group& g = groups[i / Width];
    if (redo[i / Width] != 0 && !WeightsByScalar(redo[i / Width], g)) [[unlikely]] {
      return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
    }
    if (!AddGroup(sums, g)) return ExactTraceStepOfDoubles(charges, px, py, hd, kind, nx, ny);
  }
  return fast_step::StepFromSums(charges, sums, px, py, hd, kind, nx, ny);
}

}  // namespace

LANES_TARGET bool Weights(const double* a, const double* b, double* w) {
  Group g;
  g.a = Load(a);
  g.b = Load(b);
  g.q = Set(1.0);
  const unsigned redo = Weights(g, Width);
  if (redo != 0 && !WeightsByScalar(redo, g)) return false;
  Store(w, g.w);
  return true;
}

LANES_TARGET bool Sums(double& ex, double& ey, const double* q, const double* a, const double* b, const double* w) {
  Group g;
  g.a = Load(a);
  g.b = Load(b);
  g.q = Load(q);
  g.w = Load(w);
  g.tx = Mul(Mul(g.q, g.a), g.w);
  g.ty = Mul(Mul(g.q, g.b), g.w);
  __m128d sums = _mm_set_pd(ey, ex);
  if (!AddGroup(sums, g)) return false;
  ex = _mm_cvtsd_f64(sums);
  ey = _mm_cvtsd_f64(_mm_unpackhi_pd(sums, sums));
  return true;
}
}  // namespace lanes_avx2

TraceStepResult fast_step::TableStepAvx2(const TraceCharges& charges, double px, double py, double hd,
                                         TraceKind kind, double& nx, double& ny) {
  return lanes_avx2::TableStep(charges, px, py, hd, kind, nx, ny);
}

bool fast_step::WeightsAvx2(const double* a, const double* b, double* w) { return lanes_avx2::Weights(a, b, w); }

bool fast_step::SumsAvx2(double& ex, double& ey, const double* q, const double* a, const double* b, const double* w) {
  return lanes_avx2::Sums(ex, ey, q, a, b, w);
}
#endif
