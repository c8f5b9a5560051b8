// SPDX-License-Identifier: MIT
// The software extended arithmetic against the x87 itself, bit for bit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

#include "numbers/soft_extended.h"
#include "tests/numbers/extended_operands.h"

static_assert(LDBL_MANT_DIG == 64, "this test compares with the x87");

namespace {

// How many operand pairs each test draws: a few seconds in the normal run; the
// long run sets FIELDLINES_NUMBER_CASES.
uint64_t Cases() {
  const char* cases = std::getenv("FIELDLINES_NUMBER_CASES");
  return cases ? std::strtoull(cases, nullptr, 10) : 3000000;
}

long double Hardware(SoftExtended x) {
  long double v = 0;
  const uint64_t m = x.Significand();
  const uint16_t e = x.SignAndExponent();
  std::memcpy(&v, &m, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &e, 2);
  return v;
}

std::string Show(SoftExtended x) {
  char text[64];
  std::snprintf(text, sizeof text, "%04x:%016llx", x.SignAndExponent(), static_cast<unsigned long long>(x.Significand()));
  return text;
}

// The same bits: the software result and the x87's (as SoftExtended's exact copy).
::testing::AssertionResult Same(SoftExtended soft, long double hard) {
  const SoftExtended h(hard);
  if (soft.SignAndExponent() == h.SignAndExponent() && soft.Significand() == h.Significand()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "software " << Show(soft) << ", x87 " << Show(h);
}

// Keeps the compiler from folding or reordering the hardware operation.
long double Opaque(long double v) {
  asm volatile("" : "+m"(v));
  return v;
}

TEST(SoftExtendedAgainstX87, ArithmeticGivesTheSameBits) {
  std::mt19937_64 random(20261222);
  const uint64_t cases = Cases();
  for (uint64_t i = 0; i < cases; ++i) {
    const auto [a, b] = operands::Pair(random, i);
    const long double ha = Opaque(Hardware(a)), hb = Opaque(Hardware(b));
    ASSERT_TRUE(Same(a + b, ha + hb)) << i << ": " << Show(a) << " + " << Show(b);
    ASSERT_TRUE(Same(a - b, ha - hb)) << i << ": " << Show(a) << " - " << Show(b);
    ASSERT_TRUE(Same(a * b, ha * hb)) << i << ": " << Show(a) << " * " << Show(b);
    ASSERT_TRUE(Same(a / b, ha / hb)) << i << ": " << Show(a) << " / " << Show(b);
    ASSERT_TRUE(Same(Sqrt(a), std::sqrt(ha))) << i << ": sqrt " << Show(a);
  }
}

TEST(SoftExtendedAgainstX87, ComparisonsAgree) {
  std::mt19937_64 random(4);
  const uint64_t cases = Cases();
  for (uint64_t i = 0; i < cases; ++i) {
    auto [a, b] = operands::Pair(random, i);
    if (i % 7 == 0) b = a;                                                     // equal
    if (i % 7 == 1) b = SoftExtended::FromBits(a.SignAndExponent() ^ 0x8000, a.Significand());  // -a: -0 == +0
    const long double ha = Opaque(Hardware(a)), hb = Opaque(Hardware(b));
    ASSERT_EQ(a == b, ha == hb) << Show(a) << " " << Show(b);
    ASSERT_EQ(a != b, ha != hb) << Show(a) << " " << Show(b);
    ASSERT_EQ(a < b, ha < hb) << Show(a) << " " << Show(b);
    ASSERT_EQ(a <= b, ha <= hb) << Show(a) << " " << Show(b);
    ASSERT_EQ(a > b, ha > hb) << Show(a) << " " << Show(b);
    ASSERT_EQ(a >= b, ha >= hb) << Show(a) << " " << Show(b);
  }
}

TEST(SoftExtendedAgainstX87, ConversionsAgree) {
  std::mt19937_64 random(5);
  const uint64_t cases = Cases();
  for (uint64_t i = 0; i < cases; ++i) {
    const double d = operands::Double(random);
    ASSERT_TRUE(Same(SoftExtended(d), static_cast<long double>(Opaque(d)))) << d;
    const int64_t n = static_cast<int64_t>(random()) >> (random() % 64);
    ASSERT_TRUE(Same(SoftExtended(n), static_cast<long double>(n))) << n;
    const uint64_t u = random() >> (random() % 64);
    ASSERT_TRUE(Same(SoftExtended(u), static_cast<long double>(u))) << u;

    const SoftExtended x = operands::Pair(random, i).first;
    const long double hx = Opaque(Hardware(x));
    const double soft = static_cast<double>(x), hard = static_cast<double>(hx);
    ASSERT_EQ(std::memcmp(&soft, &hard, sizeof soft), 0) << Show(x) << ": " << soft << " " << hard;
    ASSERT_EQ(RoundToInteger(x), std::llrint(hx)) << Show(x);
    // Values around the integers, halves included.
    const SoftExtended y = SoftExtended(static_cast<int64_t>(random()) >> (random() % 64)) / 4;
    ASSERT_EQ(RoundToInteger(y), std::llrint(Hardware(y))) << Show(y);
  }
}

TEST(SoftExtended, NamedCases) {
  // Ties to even at bit 64: 2^63 + 1/2 goes down, 2^63 + 3/2 up.
  const SoftExtended big = SoftExtended(uint64_t{1} << 63);
  EXPECT_TRUE(Same(big + SoftExtended(0.5), 0x1p63L));
  EXPECT_TRUE(Same(big + SoftExtended(1.5), 0x1p63L + 2));
  // A carry out of the significand: (2^64 - 1) + 1.
  EXPECT_TRUE(Same(SoftExtended(~uint64_t{0}) + 1, 0x1p64L));
  // Exact cancellation gives +0; -0 + -0 stays -0.
  EXPECT_TRUE(Same(SoftExtended(0.1) - SoftExtended(0.1), 0.0L));
  EXPECT_TRUE(Same(SoftExtended(-0.0) + SoftExtended(-0.0), -0.0L));
  // 1/10 and 1/100 as the x87 divides them (the step lengths).
  EXPECT_TRUE(Same(SoftExtended(1) / 10, 1.0L / Opaque(10.0L)));
  EXPECT_TRUE(Same(SoftExtended(1) / 100, 1.0L / Opaque(100.0L)));
  EXPECT_TRUE(Same(Sqrt(SoftExtended(2)), std::sqrt(Opaque(2.0L))));
  // The smallest subnormal, halved, is a tie to 0; 3/4 of it rounds up.
  const SoftExtended tiny = SoftExtended::FromBits(0, 1);
  EXPECT_TRUE(Same(tiny / 2, 0.0L));
  EXPECT_TRUE(Same(tiny * SoftExtended(0.75), Opaque(Hardware(tiny)) * 0.75L));
  EXPECT_TRUE(Same(SoftExtended::FromBits(0x7FFE, ~uint64_t{0}) * 2, HUGE_VALL));
  EXPECT_TRUE(std::isnan(Hardware(SoftExtended(0) / 0)));
  EXPECT_TRUE(std::isnan(Hardware(Sqrt(SoftExtended(-1)))));
}

}  // namespace
