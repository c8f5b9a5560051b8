// SPDX-License-Identifier: MIT
// Rounding of the six-byte reals, checked against fixed bytes and against a slow
// integer model of the same rules.
#include "numbers/nearest.h"
#include "numbers/real6.h"
#include "platform/console.h"
#include "tests/numbers/power_of_two.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Bytes = std::array<uint8_t, 6>;

// The bytes run from the exponent, biased by 129, through the fraction with its low byte first, to
// the sign in the top bit of the last byte. 20 is 1.25 * 2^4, so the exponent is 0x85 and the last
// byte 0x20; -3 is -1.5 * 2^1, giving 0x82 and 0x40 with the sign bit, 0xC0.
TEST(Real6Bytes, KnownConstants) {
  EXPECT_EQ(Real6(Extended{1} / 10).Bytes(), (Bytes{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}));
  EXPECT_EQ(Real6(Extended{1} / 100).Bytes(), (Bytes{0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}));
  EXPECT_EQ(Real6(Extended{-1} / 10).Bytes(), (Bytes{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}));
  EXPECT_EQ(Real6(1.0L).Bytes(), (Bytes{0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Real6(20.0L).Bytes(), (Bytes{0x85, 0, 0, 0, 0, 0x20}));
  EXPECT_EQ(Real6(-3.0L).Bytes(), (Bytes{0x82, 0, 0, 0, 0, 0xC0}));
  EXPECT_EQ(Real6(0.0L).Bytes(), (Bytes{0, 0, 0, 0, 0, 0}));
  // Zero has one form: the sign of -0.0 is dropped.
  EXPECT_EQ(Real6(-0.0L).Bytes(), (Bytes{0, 0, 0, 0, 0, 0}));
}

TEST(Real6Bytes, RoundTripThroughBytes) {
  std::mt19937_64 random(1);
  for (int i = 0; i < 10000; ++i) {
    Bytes bytes;
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    // A zero exponent byte reads as 0 whatever the other bytes hold, as the last check shows, so
    // such a pattern need not come back byte for byte.
    if (bytes[0] == 0 || bytes[0] == 255) bytes[0] = 129;
    EXPECT_EQ(Real6::FromBytes(bytes).Bytes(), bytes);
  }
  // Any bytes with exponent 0 are zero.
  EXPECT_EQ(Extended(Real6::FromBytes({0, 1, 2, 3, 4, 0x85})), 0.0L);
}

// From 2^127 (after rounding) a value does not fit: the program's run-time error 205,
// the same with either arithmetic.
TEST(Real6Rounding, ValuesBeyondTheRangeAreRuntimeError205) {
  // Forty one bits just under 2^127, the greatest magnitude that still fits.
  const Extended largest = TimesPowerOfTwo(Extended(1) - TimesPowerOfTwo(1, -40), 127);
  EXPECT_EQ(Real6(largest).AsDouble(), 0x1.fffffffffep126);
  EXPECT_EQ(Real6(-largest).AsDouble(), -0x1.fffffffffep126);
  // The second value has 41 one bits and lies below 2^127, but its last bit is a tie that rounds
  // up to 2^127. It is therefore refused only if the range is tested after rounding.
  const Extended beyond[] = {TimesPowerOfTwo(1, 127), TimesPowerOfTwo(Extended(1) - TimesPowerOfTwo(1, -41), 127),
                             -TimesPowerOfTwo(1, 200), TimesPowerOfTwo(3, 5000)};
  for (const Extended v : beyond) {
    ResetConsole();
    try {
      // The conversion itself must throw, so the next line is reached only when the value was
      // wrongly accepted.
      const Real6 stored = v;
      ADD_FAILURE() << "stored " << stored.AsDouble();
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 205);
    }
    // rfind from position 0 tests for a prefix; what follows "at " is not compared. The reset at
    // the top of the loop keeps an earlier value's message from satisfying this.
    EXPECT_EQ(TextScreenOutput().rfind("Runtime error 205 at ", 0), 0u) << TextScreenOutput();
  }
  ResetConsole();
}

TEST(Real6Rounding, ExactSmallIntegersStayExact) {
  for (int i = -100000; i <= 100000; i += 7) EXPECT_EQ(Extended(Real6(Extended(i))), Extended(i));
  // 2^40 - 1 fills all 40 bits of the significand, so one more bit of need would show here.
  EXPECT_EQ(Extended(Real6(Extended((1LL << 40) - 1))), Extended((1LL << 40) - 1));
}

TEST(Real6Rounding, TiesAtTheFortiethBitGoAwayFromZero) {
  // From 2^39 up to 2^40 the integer part takes all 40 bits, which makes 0.5 an exact tie.
  // Extended values there are 2^-24 apart, so the cases 2^-24 off the tie are its closest
  // neighbours.
  const Extended base = 0x1p39L;  // ulp of the stored value is 1 here
  struct Case {
    Extended value;
    Extended expected;
  };
  const Case cases[] = {
      {base + 0.5L, base + 1},  // tie on an even neighbour: away, not to even
      {base + 1.5L, base + 2},
      {base + 2.5L, base + 3},
      {base + 0.5L - 0x1p-24L, base},      // just below the tie
      {base + 0.5L + 0x1p-24L, base + 1},  // just above
      {-(base + 0.5L), -(base + 1)},
      {-(base + 2.5L), -(base + 3)},
      {-(base + 0.5L - 0x1p-24L), -base},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Extended(Real6(c.value)), c.expected) << static_cast<double>(c.value);
  }
}

// Doubles near 2^39 are 2^-13 apart, so the 2^-20 that keeps this value under the tie survives
// only when rounding goes straight from extended to 40 bits.
TEST(Real6Rounding, DoubleRoundingTrapIsAvoided) {
  // Below the tie by less than half a double ulp: converting to double first would
  // land exactly on the tie and round up.
  const Extended value = 0x1p39L + 0.5L - 0x1p-20L;
  EXPECT_EQ(Extended(Real6(value)), 0x1p39L);
  EXPECT_EQ(Extended(Real6(-value)), -0x1p39L);
}

// Stored values just below 2 are 2^-39 apart, so 2^-41 short of 2 is a quarter step and rounds up.
// The fraction then wraps to zero and the exponent byte must go from 0x81 to 0x82; without that
// step the bytes would read as 1.
TEST(Real6Rounding, CarryOutOfTheSignificandRaisesTheExponent) {
  const Extended justBelowTwo = 2.0L - 0x1p-41L;  // rounds up to 2 exactly
  const Real6 r(justBelowTwo);
  EXPECT_EQ(Extended(r), 2.0L);
  EXPECT_EQ(r.Bytes(), (Bytes{0x82, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Extended(Real6(-justBelowTwo)), -2.0L);
}

// 2^-128 has exponent byte 1, and byte 0 is taken by zero, so there are no smaller values to fall
// back on gradually. Rounding comes before the test: a relative shortfall of 2^-30 survives 40-bit
// rounding and gives 0, while one of 2^-45 rounds away and gives 2^-128.
TEST(Real6Rounding, MagnitudesBelowTwoToTheMinus128BecomeZero) {
  EXPECT_EQ(Real6(0x1p-128L).Bytes(), (Bytes{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Extended(Real6(0x1p-129L)), 0.0L);
  EXPECT_EQ(Extended(Real6(-0x1p-129L)), 0.0L);
  EXPECT_EQ(Extended(Real6(0x1p-128L * (1 - 0x1p-30L))), 0.0L);
  // Rounds up onto the smallest value before the test.
  EXPECT_EQ(Extended(Real6(0x1p-128L * (1 - 0x1p-45L))), 0x1p-128L);
  EXPECT_EQ(Extended(Real6(1e-4000L)), 0.0L);
}

TEST(Real6Rounding, FastPathAgreesWithExactPath) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000000; ++i) {
    // The forced top bit keeps all 64 bits significant, so exactly 24 bits are dropped on the way
    // to 40.
    uint64_t significand = random() | (uint64_t{1} << 63);
    // The dropped 24 bits are a tie at 0x800000. Case 0 is the tie itself. Case 1 stays within
    // 0x400 of it, half a double step, where a detour through double would land on the tie. Case 2
    // reaches 0x800 to either side, a whole double step.
    switch (i % 4) {  // crowd the cases around the 40-bit tie
      case 0: significand = (significand & ~uint64_t{0xFFFFFF}) | 0x800000; break;
      case 1: significand = (significand & ~uint64_t{0xFFFFFF}) | (0x800000 + (random() & 0x7FF) - 0x400); break;
      case 2: significand = (significand & ~uint64_t{0xFFFFFF}) | (0x7FF800 + (random() & 0xFFF)); break;
      default: break;
    }
    // Exponents from -100 to 99 keep both paths clear of the zero and error 205 limits, so only
    // rounding is compared.
    const int exponent = static_cast<int>(random() % 200) - 100;
    Extended x = TimesPowerOfTwo(static_cast<Extended>(significand), exponent - 63);
    if (random() & 1) x = -x;
    ASSERT_EQ(real6_detail::Round(x), real6_detail::RoundExact(x)) << i;
  }
}

// An independent model of extended arithmetic followed by the store, on integers.
struct Exact {
  bool negative;
  unsigned __int128 n;  // value = n * 2^e, plus a sticky part below when sticky
  int e;
  // Set when a nonzero remainder was cut off below n. The true value then lies between n and n + 1
  // units, which turns an apparent tie into "above half".
  bool sticky;
};

int BitLength(unsigned __int128 n) {
  int length = 0;
  while (n) {
    n >>= 1;
    ++length;
  }
  return length;
}

// Rounds to 64 bits, nearest even, then to 40 bits, halves away; returns the value.
double ModelStore(Exact v) {
  // Also keeps a zero length from reaching the shift by 64 - length, which would be undefined.
  if (v.n == 0) return 0.0;
  int length = BitLength(v.n);
  uint64_t m64;
  int e = v.e;
  if (length > 64) {
    const int shift = length - 64;
    const unsigned __int128 rest = v.n & ((static_cast<unsigned __int128>(1) << shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    m64 = static_cast<uint64_t>(v.n >> shift);
    e += shift;
    // A remainder of exactly half is a tie only if nothing was cut off below it.
    const bool above = rest > half || (rest == half && v.sticky);
    const bool tie = rest == half && !v.sticky;
    if (above || (tie && (m64 & 1))) {
      // All ones wrap to 0 when incremented; 2^64 is then written as 2^63 with the exponent one
      // higher.
      if (++m64 == 0) {
        m64 = uint64_t{1} << 63;
        ++e;
      }
    }
  } else {
    // Moving left loses nothing, so no rounding is needed. The sticky flag can be ignored here
    // because only the division sets it, and its quotients have at least 88 bits.
    m64 = static_cast<uint64_t>(v.n) << (64 - length);
    e -= 64 - length;
  }
  uint64_t m40 = (m64 + (uint64_t{1} << 23)) >> 24;
  e += 24;
  if (m40 >> 40) {
    m40 >>= 1;
    ++e;
  }
  double magnitude = std::ldexp(static_cast<double>(m40), e);
  // The model has no counterpart of error 205: the operands' exponents of -40 to 40 keep results
  // far below 2^127.
  if (magnitude < 0x1p-128) return 0.0;
  return v.negative ? -magnitude : magnitude;
}

// One number in two forms: sign, m and e feed the integer model, value feeds the arithmetic under
// test. They must stay equal for a comparison to mean anything.
struct Operand {
  bool negative;
  uint64_t m;  // 40 bits, top bit set
  int e;       // value = m * 2^e
  Real6 value;
};

Operand RandomOperand(std::mt19937_64& random, int minExponent, int maxExponent) {
  Operand o;
  o.negative = random() & 1;
  o.m = (random() & ((uint64_t{1} << 39) - 1)) | (uint64_t{1} << 39);
  // m lies between 2^39 and 2^40, so taking 39 off makes the chosen exponent that of the leading
  // bit. Both bounds are included.
  o.e = minExponent + static_cast<int>(random() % (maxExponent - minExponent + 1)) - 39;
  const Extended v = TimesPowerOfTwo(static_cast<Extended>(o.m), o.e);
  // Forty bits fit exactly, so this store does not round.
  o.value = Real6(o.negative ? -v : v);
  return o;
}

Exact ModelAdd(Operand a, Operand b) {
  // The operand with the larger e is shifted left to the other's scale, which is exact. With
  // exponents at most 80 apart, 40 bits become at most 120, and the sum still fits in 128.
  if (a.e < b.e) std::swap(a, b);
  const unsigned __int128 ma = static_cast<unsigned __int128>(a.m) << (a.e - b.e);
  const unsigned __int128 mb = b.m;
  if (a.negative == b.negative) return {a.negative, ma + mb, b.e, false};
  // The magnitudes are unsigned, so the smaller is taken from the larger, whose sign the result
  // takes.
  if (ma >= mb) return {a.negative, ma - mb, b.e, false};
  return {b.negative, mb - ma, b.e, false};
}

TEST(Real6Arithmetic, MatchesTheIntegerModel) {
  std::mt19937_64 random(2026);
  for (int i = 0; i < 20000; ++i) {
    // Exponent spreads up to 80 bits apart, cancellation included.
    Operand a = RandomOperand(random, -40, 40);
    Operand b = RandomOperand(random, -40, 40);
    // a.e already has 39 taken off; adding it back gives a's exponent, and equal bounds leave no
    // other choice.
    if (i % 5 == 0) b = RandomOperand(random, a.e + 39, a.e + 39);  // same exponent as a
    const Extended va = a.value, vb = b.value;

    Operand negB = b;
    // Only the model's sign is flipped. negB.value still holds b, so it must not be used.
    negB.negative = !b.negative;
    const Real6 sum = va + vb;
    const Real6 difference = va - vb;
    EXPECT_EQ(sum.AsDouble(), ModelStore(ModelAdd(a, b))) << i;
    EXPECT_EQ(difference.AsDouble(), ModelStore(ModelAdd(a, negB))) << i;

    const Real6 product = va * vb;
    const unsigned __int128 p = static_cast<unsigned __int128>(a.m) * b.m;
    EXPECT_EQ(product.AsDouble(), ModelStore({a.negative != b.negative, p, a.e + b.e, false})) << i;

    const Real6 quotient = va / vb;
    // a.m shifted by 88 still fits in 128 bits and leaves a quotient of 88 or 89 bits, enough to
    // round to 64, with the remainder as the sticky part.
    const unsigned __int128 numerator = static_cast<unsigned __int128>(a.m) << 88;
    EXPECT_EQ(quotient.AsDouble(),
              ModelStore({a.negative != b.negative, numerator / b.m, a.e - 88 - b.e, numerator % b.m != 0}))
        << i;

    const Real6 root = Sqrt(va < 0 ? -va : va);
    // The shift makes a.e - shift even, so that halving it is exact. For a.e = -39 it is 87, and
    // the root's exponent is -126 / 2 = -63. The radicand is at least 2^126, so r has a full 64
    // bits.
    const int shift = ((a.e - 88) % 2 == 0) ? 88 : 87;
    const unsigned __int128 radicand = static_cast<unsigned __int128>(a.m) << shift;
    // The floating-point root is only a first guess; the two loops move it to the exact integer
    // floor.
    unsigned __int128 r = static_cast<unsigned __int128>(std::sqrt(static_cast<long double>(radicand)));
    while (r * r > radicand) --r;
    while ((r + 1) * (r + 1) <= radicand) ++r;
    // The radicand is an integer, so it can never equal (r + 1/2)^2 = r^2 + r + 1/4, and no tie
    // arises. This does the 64-bit rounding, leaving ModelStore only the one to 40 bits.
    const bool roundUp = radicand > r * r + r;  // exact root above r + 1/2
    EXPECT_EQ(root.AsDouble(), ModelStore({false, r + roundUp, (a.e - shift) / 2, false})) << i;
  }
}

// Unlike the Real6 store, which sends ties away from zero: here 2.5 gives 2 and 340.5 gives 340,
// while 619.5 gives 620.
TEST(Nearest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    Extended v;
    int32_t expected;
  };
  const Case cases[] = {{0.5L, 0},  {1.5L, 2},   {2.5L, 2},   {-0.5L, 0},  {-1.5L, -2},
                        {-2.5L, -2}, {2.4999L, 2}, {2.5001L, 3}, {619.5L, 620}, {340.5L, 340}};
  for (const Case& c : cases) EXPECT_EQ(Nearest(c.v), c.expected) << static_cast<double>(c.v);
}

}  // namespace
