// SPDX-License-Identifier: MIT
// The tracer's double fast path against the plain extended computation, bit for bit:
// each stored value on its own, and whole steps at random points, along traces, on
// symmetric arrangements and at the ends of the stored range.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "bench/longest_click.h"
#include "charges/charge_table.h"
#include "field/exact_step.h"
#include "field/table_step_avx2.h"
#include "field/trace_segments.h"
#include "field/trace_step.h"
#include "numbers/nearest.h"
#include "numbers/sine_cosine.h"
#include "tests/numbers/power_of_two.h"

namespace {

#ifdef NDEBUG
constexpr long Scale = 10;  // optimised builds run ten times the cases
#else
constexpr long Scale = 1;
#endif

using namespace fast_step;

// A stored value with a random 40-bit significand and a binary exponent in [lo, hi].
double RandomStored(std::mt19937_64& random, int lo, int hi) {
  const uint64_t m = (random() >> 24) | (uint64_t{1} << 39);
  const int e = lo + static_cast<int>(random() % static_cast<uint64_t>(hi - lo + 1));
  double v = std::ldexp(static_cast<double>(m), e - 39);
  if (random() & 1) v = -v;
  return v;
}
// A point coordinate inside the drawing area, as a stored value.
double RandomCoordinate(std::mt19937_64& random, double high) {
  std::uniform_real_distribution<double> uniform(0.03, high);
  return Real6(Extended(uniform(random))).AsDouble();
}
double Magnitude(double v) { return std::fabs(v); }

TEST(FastStepOperations, EachStoredValueMatchesTheExtendedComputation) {
  std::mt19937_64 random(42);
  const long n = 200000 * Scale;
  long fast = 0;
  for (long i = 0; i < n; ++i) {
    double out;
    // A charge's offset from a point: exact, at most 50 bits.
    const double a = static_cast<double>(2 + random() % 29) - RandomCoordinate(random, 31);
    const double b = static_cast<double>(2 + random() % 17) - RandomCoordinate(random, 19);
    if (Distance(a, b, out)) {
      ASSERT_EQ(out, ExactDistance(a, b)) << i;
    }
    const double sa = RandomStored(random, -30, 30), sb = RandomStored(random, -30, 30);
    if (Distance(sa, sb, out)) {
      ASSERT_EQ(out, ExactDistance(sa, sb)) << i;
    }
    const double d = Magnitude(RandomStored(random, -20, 6));
    if (Cube(d, out)) {
      ASSERT_EQ(out, ExactCube(d)) << i;
    }
    const double c = Magnitude(RandomStored(random, -60, 18));
    if (Reciprocal(c, out)) {
      ASSERT_EQ(out, ExactReciprocal(c)) << i;
    }
    const double m = Magnitude(sa) + Magnitude(sb);
    const double stored = Real6(Extended(m)).AsDouble();
    if (Quotient(sa, stored, out)) {
      ASSERT_EQ(out, ExactQuotient(sa, stored)) << i;
    }
    // Sums, with every degree of cancellation.
    const double q = static_cast<double>(1 + random() % 4) * ((random() & 1) ? 1 : -1);
    const double w = Magnitude(RandomStored(random, -15, 12));
    double sum = RandomStored(random, -25, 25);
    switch (i % 4) {
      case 0: {  // nearly the opposite of the term
        const double t = q * a * w;
        sum = Real6(-Extended(t) * (1 + TimesPowerOfTwo(Extended(RandomStored(random, -1, -1)), -static_cast<int>(random() % 45)))).AsDouble();
        break;
      }
      case 1: sum = 0.0; break;
      default: break;
    }
    if (Accumulate(sum, q, a, w, out)) {
      ++fast;
      ASSERT_EQ(out, ExactAccumulate(sum, q, a, w)) << i;
    }
    if (Accumulate(sum, q, 0.0, w, out)) {
      ASSERT_EQ(out, ExactAccumulate(sum, q, 0.0, w)) << i;
    }
    const double x = RandomCoordinate(random, 31);
    const double h = (i & 1) ? Real6(0.1L).AsDouble() : -Real6(0.01L).AsDouble();
    const double u = Real6(Extended(std::uniform_real_distribution<double>(-1, 1)(random))).AsDouble();
    if (Advance(x, h, u, out)) {
      ASSERT_EQ(out, ExactAdvance(x, h, u)) << i;
    }
    const double near = (i & 1) ? 0.1 : 0.05;  // a point about to leave across x = 0
    const double xl = Real6(Extended(near) + Extended(RandomStored(random, -30, -8))).AsDouble();
    if (Advance(xl, -Real6(0.1L).AsDouble(), 1.0, out)) {
      ASSERT_EQ(out, ExactAdvance(xl, -Real6(0.1L).AsDouble(), 1.0)) << i;
    }
  }
  // The fast path takes nearly every sum.
  EXPECT_GT(fast, n * 7 / 10);
}

// Whether the 40-bit rounding of a double value lies within 64 units of a tie.
bool NearATie(double v) { return ((BitCast<uint64_t>(v) + 64 - 0x1000) & 0x1FFF) <= 128; }

TEST(FastStepOperations, ValuesCrowdedAroundTheTieMatchTheExtendedComputation) {
  // Only inputs whose double result lies near a tie are kept: there the window
  // decides between the double and the extended path.
  std::mt19937_64 random(99);
  const long n = 20000 * Scale;
  long kept[6] = {};
  double out;
  while (kept[0] < n || kept[1] < n || kept[2] < n || kept[3] < n || kept[4] < n || kept[5] < n) {
    const double a = static_cast<double>(2 + random() % 29) - RandomCoordinate(random, 31);
    const double b = static_cast<double>(2 + random() % 17) - RandomCoordinate(random, 19);
    if (NearATie(std::sqrt(a * a + b * b)) && Distance(a, b, out)) {
      ++kept[0];
      ASSERT_EQ(out, ExactDistance(a, b));
    }
    const double d = Magnitude(RandomStored(random, -20, 6));
    if (NearATie(d * d * d) && Cube(d, out)) {
      ++kept[1];
      ASSERT_EQ(out, ExactCube(d));
    }
    const double c = Magnitude(RandomStored(random, -60, 18));
    if (NearATie(1.0 / c) && Reciprocal(c, out)) {
      ++kept[2];
      ASSERT_EQ(out, ExactReciprocal(c));
    }
    const double e = RandomStored(random, -30, 30);
    const double m = Real6(Extended(Magnitude(e) + Magnitude(RandomStored(random, -30, 30)))).AsDouble();
    if (NearATie(e / m) && Quotient(e, m, out)) {
      ++kept[3];
      ASSERT_EQ(out, ExactQuotient(e, m));
    }
    const double q = static_cast<double>(1 + random() % 4) * ((random() & 1) ? 1 : -1);
    const double w = Magnitude(RandomStored(random, -15, 12));
    double sum = RandomStored(random, -25, 25);
    if (random() & 1) sum = Real6(-Extended(q * a * w) * (1 + Extended(RandomStored(random, -8, -1)))).AsDouble();
    if (NearATie(sum + q * a * w) && Accumulate(sum, q, a, w, out)) {
      ++kept[4];
      ASSERT_EQ(out, ExactAccumulate(sum, q, a, w));
    }
    const double x = RandomCoordinate(random, 31);
    const double h = (random() & 1) ? Real6(0.1L).AsDouble() : -Real6(0.01L).AsDouble();
    const double u = Real6(Extended(std::uniform_real_distribution<double>(-1, 1)(random))).AsDouble();
    if (NearATie(x + h * u) && Advance(x, h, u, out)) {
      ++kept[5];
      ASSERT_EQ(out, ExactAdvance(x, h, u));
    }
  }
}

#ifdef FIELDLINES_SSE2
double Lane(__m128d v, int lane) { return lane == 0 ? _mm_cvtsd_f64(v) : _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

TEST(FastStepOperations, PairsMatchTheExtendedComputationLaneByLane) {
  // Each lane near a tie half of the time, so that the packed tests of the window
  // decide; a pair that is taken must be right in both lanes.
  std::mt19937_64 random(1234);
  const long n = 100000 * Scale;
  long taken[5] = {};
  auto offset = [&](double high, int nodes) {
    for (;;) {
      const double v = static_cast<double>(2 + random() % nodes) - RandomCoordinate(random, high);
      if (v != 0.0) return v;
    }
  };
  for (long i = 0; i < n; ++i) {
    double a[2], b[2];
    for (int k = 0; k < 2; ++k) {
      do {
        a[k] = offset(31, 29);
        b[k] = offset(19, 17);
      } while ((random() & 1) && !NearATie(1.0 / Real6(Extended(std::sqrt(a[k] * a[k] + b[k] * b[k]))).AsDouble()) &&
               !NearATie(std::sqrt(a[k] * a[k] + b[k] * b[k])));
    }
    __m128d w;
    if (WeightPair(_mm_set_pd(a[1], a[0]), _mm_set_pd(b[1], b[0]), w)) {
      ++taken[0];
      for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(Lane(w, k), ExactReciprocal(ExactCube(ExactDistance(a[k], b[k])))) << i << " lane " << k;
      }
    }
    const double q = static_cast<double>(1 + random() % 4) * ((random() & 1) ? 1 : -1);
    const double weight = Magnitude(RandomStored(random, -15, 12));
    double sums[2], t[2];
    for (int k = 0; k < 2; ++k) {
      sums[k] = (random() & 1) ? RandomStored(random, -25, 25)
                               : Real6(-Extended(a[k] * (q * weight)) * (1 + Extended(RandomStored(random, -3, -1)))).AsDouble();
      t[k] = a[k] * (q * weight);
    }
    __m128d next;
    if (SumPair(_mm_set_pd(sums[1], sums[0]), _mm_set_pd(t[1], t[0]), next)) {
      ++taken[1];
      for (int k = 0; k < 2; ++k) ASSERT_EQ(Lane(next, k), ExactAccumulate(sums[k], q, a[k], weight)) << i << " lane " << k;
    }
    const double ex = RandomStored(random, -30, 30), ey = RandomStored(random, -30, 30);
    const __m128d e = _mm_set_pd(ey, ex);
    const __m128d squares = _mm_mul_pd(e, e);
    const __m128d m0 = _mm_sqrt_pd(_mm_add_pd(squares, _mm_shuffle_pd(squares, squares, 1)));
    const __m128d m = _mm_castsi128_pd(Rounded(m0));
    if (LengthPair(m0, m)) {
      ++taken[2];
      ASSERT_EQ(Lane(m, 0), ExactDistance(ex, ey)) << i;
      ASSERT_EQ(Lane(m, 1), ExactDistance(ex, ey)) << i;
      const __m128d u0 = _mm_div_pd(e, m);
      const __m128d u = _mm_castsi128_pd(Rounded(u0));
      if (UnitPair(u0, u)) {
        ++taken[3];
        ASSERT_EQ(Lane(u, 0), ExactQuotient(ex, Lane(m, 0))) << i;
        ASSERT_EQ(Lane(u, 1), ExactQuotient(ey, Lane(m, 0))) << i;
      }
    }
    const double px = RandomCoordinate(random, 31), py = RandomCoordinate(random, 19);
    const double h = (random() & 1) ? Real6(-0.1L).AsDouble() : Real6(0.01L).AsDouble();
    const double ux = Real6(Extended(std::uniform_real_distribution<double>(-1, 1)(random))).AsDouble();
    const double uy = Real6(Extended(std::uniform_real_distribution<double>(-1, 1)(random))).AsDouble();
    if (AdvancePair(_mm_set_pd(py, px), _mm_mul_pd(_mm_set1_pd(h), _mm_set_pd(uy, ux)), h, next)) {
      ++taken[4];
      ASSERT_EQ(Lane(next, 0), ExactAdvance(px, h, ux)) << i;
      ASSERT_EQ(Lane(next, 1), ExactAdvance(py, h, uy)) << i;
    }
  }
  for (long k : taken) EXPECT_GT(k, n / 2);
}
#endif  // FIELDLINES_SSE2

#if defined(__x86_64__)
TEST(FastStepOperations, GroupsOfFourMatchTheExtendedComputationChargeByCharge) {
  // The form with four charges at a time: groups of which some value lies near a
  // tie (weights) or some sum near a tie or cancelling (sums) are kept.
  if (!HasAvx2AndFma) GTEST_SKIP() << "no AVX2 and FMA here";
  std::mt19937_64 random(4321);
  const long n = 20000 * Scale;
  long kept[2] = {}, taken[2] = {};
  auto offset = [&](double high, int nodes) {
    for (;;) {
      const double v = static_cast<double>(2 + random() % nodes) - RandomCoordinate(random, high);
      if (v != 0.0) return v;
    }
  };
  while (kept[0] < n || kept[1] < n) {
    alignas(32) double a[4], b[4], w[4], q[4];
    bool near = false;
    for (int k = 0; k < 4; ++k) {
      a[k] = offset(31, 29);
      b[k] = offset(19, 17);
      const double d = std::sqrt(a[k] * a[k] + b[k] * b[k]);
      const double stored = Real6(Extended(d)).AsDouble();
      near = near || NearATie(d) || NearATie(stored * stored * stored) ||
             NearATie(1.0 / Real6(Extended(stored * stored * stored)).AsDouble());
    }
    if (near) {
      ++kept[0];
      if (fast_step::WeightsAvx2(a, b, w)) {
        ++taken[0];
        for (int k = 0; k < 4; ++k) {
          ASSERT_EQ(w[k], ExactReciprocal(ExactCube(ExactDistance(a[k], b[k])))) << "charge " << k;
        }
      }
    }
    // Sums: the one before the group cancels the first term half of the time, and
    // the strengths alternate in sign so that later sums may cancel too.
    for (int k = 0; k < 4; ++k) {
      q[k] = static_cast<double>(1 + random() % 4) * ((random() & 1) ? 1 : -1);
      w[k] = Magnitude(RandomStored(random, -15, 12));
    }
    double sums[2];
    const double* offsets[2] = {a, b};
    for (int c = 0; c < 2; ++c) {
      const double t = offsets[c][0] * (q[0] * w[0]);
      sums[c] = (random() & 1) ? RandomStored(random, -25, 25)
                               : Real6(-Extended(t) * (1 + Extended(RandomStored(random, -12, -1)))).AsDouble();
    }
    // The double sums along the way, to keep the groups where the window decides.
    near = false;
    for (int c = 0; c < 2; ++c) {
      double s = sums[c];
      for (int k = 0; k < 4; ++k) {
        const double r = s + offsets[c][k] * (q[k] * w[k]);
        near = near || NearATie(r);
        s = ExactAccumulate(s, q[k], offsets[c][k], w[k]);
      }
    }
    if (!near) continue;
    ++kept[1];
    double ex = sums[0], ey = sums[1];
    if (fast_step::SumsAvx2(ex, ey, q, a, b, w)) {
      ++taken[1];
      for (int k = 0; k < 4; ++k) {
        sums[0] = ExactAccumulate(sums[0], q[k], a[k], w[k]);
        sums[1] = ExactAccumulate(sums[1], q[k], b[k], w[k]);
      }
      ASSERT_EQ(ex, sums[0]);
      ASSERT_EQ(ey, sums[1]);
    }
  }
  // Most groups go the packed way even here.
  for (long k : taken) EXPECT_GT(k, n / 2);
}
#endif

// The fast step's forms: the tracer's own (TraceStep), the one-value form (which
// takes every step where there is no SSE2), the two-lane form (the one without
// AVX2) and the form with the weights four charges at a time (where the processor
// has AVX2 and FMA).
using StepForm = TraceStepResult (*)(const TraceCharges&, double, double, double, TraceKind, double&, double&);
struct NamedForm {
  const char* name;
  StepForm step;
  const bool* available = nullptr;  // where the processor may lack it
};
const NamedForm Forms[] = {
    {"TraceStep", [](const TraceCharges& c, double x, double y, double h, TraceKind k, double& nx, double& ny) {
       return TraceStep(c, x, y, h, k, nx, ny);
     }},
    {"scalar", fast_step::ScalarTableStep},
#ifdef FIELDLINES_SSE2
    {"two-lane", fast_step::TableStep},
#endif
#if defined(__x86_64__)
    {"AVX2", fast_step::TableStepAvx2, &HasAvx2AndFma},
#endif
};

// Compares one step the plain way and in every form of the fast step; false (with a
// failure) when they differ.
::testing::AssertionResult SameStep(const TraceCharges& charges, Real6 x, Real6 y, Real6 h, TraceKind kind,
                                    Real6* next = nullptr) {
  Real6 ex, ey;
  const TraceStepResult exact = ExactTraceStep(charges, x, y, h, kind, ex, ey);
  for (const NamedForm& form : Forms) {
    if (form.available != nullptr && !*form.available) continue;
    double fx = 0, fy = 0;
    const TraceStepResult fast = form.step(charges, x.AsDouble(), y.AsDouble(), h.AsDouble(), kind, fx, fy);
    if (exact != fast) {
      return ::testing::AssertionFailure() << form.name << " result " << int(fast) << " for " << int(exact);
    }
    if ((exact == StepMade || exact == StepIntoCharge) && (fx != ex.AsDouble() || fy != ey.AsDouble())) {
      return ::testing::AssertionFailure() << form.name << " next point " << fx << " " << fy << " for "
                                           << ex.AsDouble() << " " << ey.AsDouble() << " from " << x.AsDouble()
                                           << " " << y.AsDouble();
    }
  }
  if (next != nullptr) {
    next[0] = ex;
    next[1] = ey;
  }
  return ::testing::AssertionSuccess() << int(exact);
}

void RandomTable(std::mt19937_64& random, int n) {
  ResetChargeTable();
  while (ChargeCount < n) {
    const int c = MinColumn + static_cast<int>(random() % 29), r = MinRow + static_cast<int>(random() % 17);
    int q = 1 + static_cast<int>(random() % 4);
    if (random() & 1) q = -q;
    if (FindCharge(c, r) == 0) AddCharge(c, r, q);
  }
}

const Real6 Steps[] = {Real6(0.1L), Real6(-0.1L), Real6(0.01L), Real6(-0.01L)};

TEST(FastStep, WholeStepsAtRandomPointsMatchThePlainStep) {
  std::mt19937_64 random(7);
  TraceCharges charges;
  long cases = 0;
  for (int table = 0; table < 40 * Scale; ++table) {
    RandomTable(random, 1 + table % 30);
    TakeTraceCharges(charges);
    for (int k = 0; k < 500; ++k) {
      Real6 x = RandomCoordinate(random, 30.95), y = RandomCoordinate(random, 18.95);
      if (k % 5 == 0) x = Extended(ChargeTable.X[1 + random() % ChargeCount]);  // on a charge's column
      if (k % 7 == 0) y = Extended(ChargeTable.Y[1 + random() % ChargeCount]);  // on its row
      if (k % 11 == 0) x = Extended(1 + random() % 618) / 20;                   // a clicked pixel
      const TraceKind kind = (k & 1) ? FieldLine : Equipotential;
      ASSERT_TRUE(SameStep(charges, x, y, Steps[k % 4], kind)) << "table " << table << " point " << k;
      ++cases;
    }
  }
  EXPECT_GE(cases, 20000 * Scale);
}

TEST(FastStep, StepsAlongTracesMatchThePlainStep) {
  std::mt19937_64 random(11);
  TraceCharges charges;
  for (int table = 0; table < 12 * Scale; ++table) {
    RandomTable(random, 1 + (table * 7) % 30);
    TakeTraceCharges(charges);
    for (int start = 0; start < 20; ++start) {
      Real6 p[2] = {Real6(Extended(1 + random() % 618) / 20), Real6(Extended(1 + random() % 340) / 18)};
      const TraceKind kind = (start & 1) ? FieldLine : Equipotential;
      const Real6 h = Steps[start % 4];
      for (int step = 0; step < 400; ++step) {
        if (!(0 < Nearest(Extended(p[0]) * 20) && Nearest(Extended(p[0]) * 20) < 620 &&
              0 < Nearest(Extended(p[1]) * 18) && Nearest(Extended(p[1]) * 18) < 342)) {
          break;
        }
        Real6 next[2];
        ASSERT_TRUE(SameStep(charges, p[0], p[1], h, kind, next)) << "table " << table << " step " << step;
        p[0] = next[0];
        p[1] = next[1];
      }
    }
  }
}

TEST(FastStep, SymmetricArrangementsAndSpecialPointsMatchThePlainStep) {
  TraceCharges charges;
  // Lattices, where sums cancel and offsets are zero all along rows and columns.
  ResetChargeTable();
  for (int row = 2; row <= 18; row += 4) {
    for (int column = 3; column <= 28; column += 5) AddCharge(column, row, (row + column) % 3 == 0 ? -4 : 4);
  }
  TakeTraceCharges(charges);
  for (int px = 1; px < 620; px += 3) {
    for (int py = 1; py < 342; py += 9) {
      const Real6 x = Extended(px) / 20, y = Extended(py) / 18;
      ASSERT_TRUE(SameStep(charges, x, y, Steps[(px + py) % 4], (px & 1) ? FieldLine : Equipotential));
    }
  }
  // On a node, at the zero of two equal charges, next to a node.
  ResetChargeTable();
  AddCharge(10, 9, 1);
  AddCharge(14, 9, 1);
  TakeTraceCharges(charges);
  for (TraceKind kind : {FieldLine, Equipotential}) {
    EXPECT_TRUE(SameStep(charges, Real6(10.0L), Real6(9.0L), Steps[0], kind));
    EXPECT_TRUE(SameStep(charges, Real6(12.0L), Real6(9.0L), Steps[0], kind));
    EXPECT_TRUE(SameStep(charges, Real6(10.05L), Real6(9.0L), Steps[1], kind));
    EXPECT_TRUE(SameStep(charges, Real6(10.0L + 0x1p-30L), Real6(9.0L), Steps[1], kind));
    EXPECT_TRUE(SameStep(charges, Real6(10.0L), Real6(9.0L - 0x1p-20L), Steps[2], kind));
  }
  Real6 ex, ey;
  double fx, fy;
  EXPECT_EQ(ExactTraceStep(charges, Real6(12.0L), Real6(9.0L), Steps[0], FieldLine, ex, ey), StepNoField);
  EXPECT_EQ(TraceStep(charges, 12.0, 9.0, Steps[0].AsDouble(), FieldLine, fx, fy), StepNoField);
  EXPECT_EQ(TraceStep(charges, 10.0, 9.0, Steps[0].AsDouble(), FieldLine, fx, fy), StepOnNode);
}

TEST(FastStep, FanTracesOfTheHeaviestArrangementMatchThePlainStep) {
  // Every step of the 960 traces of 30 charges of +4.
  ResetChargeTable();
  for (int row = 2; row <= 18; row += 4) {
    for (int column = 3; column <= 28; column += 5) AddCharge(column, row, 4);
  }
  TraceCharges charges;
  TakeTraceCharges(charges);
  const Real6 h = Real6(-0.1L);
  long steps = 0;
  const int every = Scale == 1 ? 5 : 1;  // the unoptimised build takes every fifth charge
  for (int j = 1; j <= ChargeCount; j += every) {
    const Real6 angleStep = Pi / 8;
    for (int k = 1; k <= 8; ++k) {
      const Extended c = Cosine(Extended(angleStep) * k), s = Sine(Extended(angleStep) * k);
      const Extended X = ChargeTable.X[j], Y = ChargeTable.Y[j];
      const Real6 seeds[4][2] = {{X + c / 10, Y + s / 10}, {X - c / 10, Y + s / 10},
                                 {X + c / 10, Y - s / 10}, {X - c / 10, Y - s / 10}};
      for (const auto& seed : seeds) {
        Real6 p[2] = {seed[0], seed[1]};
        for (int step = 0; step < FieldLineStepLimit; ++step) {
          if (!(0 < Nearest(Extended(p[0]) * 20) && Nearest(Extended(p[0]) * 20) < 620 &&
                0 < Nearest(Extended(p[1]) * 18) && Nearest(Extended(p[1]) * 18) < 342)) {
            break;
          }
          Real6 next[2];
          const ::testing::AssertionResult same = SameStep(charges, p[0], p[1], h, FieldLine, next);
          ASSERT_TRUE(same) << "charge " << j << " k " << k << " step " << step;
          ++steps;
          if (std::string(same.message()) != "0") break;  // the trace ends here
          p[0] = next[0];
          p[1] = next[1];
        }
      }
    }
  }
  EXPECT_GT(steps, 10000);
}

TEST(FastStep, StepsOfTheLongestClickMatchThePlainStep) {
  // The click of the benchmark (bench/click_timing.py): 24 charges, an equipotential
  // line from a clicked pixel both ways, on up to the step limit in the program.
  PlaceLongestClickCharges();
  TraceCharges charges;
  TakeTraceCharges(charges);
  for (const Real6& h : {Steps[2], Steps[3]}) {
    Real6 p[2] = {Real6(Extended(LongestClickX) / 20), Real6(Extended(LongestClickY) / 18)};
    for (long step = 0; step < 5000 * Scale; ++step) {
      Real6 next[2];
      ASSERT_TRUE(SameStep(charges, p[0], p[1], h, Equipotential, next)) << "step " << step;
      p[0] = next[0];
      p[1] = next[1];
    }
  }
}

#if defined(__x86_64__)
TEST(FastStep, TakesTheAvx2FormWhereTheProcessorHasIt) {
  // Read once before main: a reading made too early would leave every step on the
  // two-lane form without a word.
  __builtin_cpu_init();
  EXPECT_EQ(HasAvx2AndFma, __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
}
#endif

TEST(FastStep, ValuesAtTheEndsOfTheStoredRangeTakeThePlainStep) {
  // Just off a node the cube flushes to zero (the point counts as on the node),
  // and a little further it stays just above 2^-128.
  ResetChargeTable();
  AddCharge(10, 9, 1);
  AddCharge(20, 9, -1);
  TraceCharges charges;
  TakeTraceCharges(charges);
  for (int e = 30; e <= 45; ++e) {
    const Real6 x = 10.0L + std::ldexp(1.0L, -e);
    EXPECT_TRUE(SameStep(charges, x, Real6(9.0L), Steps[2], Equipotential)) << e;
  }
}

}  // namespace
