// SPDX-License-Identifier: MIT
// The table of sines and cosines against the x87 and the correctly rounded values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "numbers/sine_cosine.h"
#include "numbers/real6.h"
#ifdef FIELDLINES_HAVE_MPFR
#include <mpfr.h>
#endif

namespace {

// Every angle the fan turns through: k × AngleStep, AngleStep = π / (2a) stored.
template <typename Each>
void ForEachFanAngle(Each&& each) {
  // The loops give 2 + 4 + 6 + 8 = 20 angles, some of them close to each other: k = 1 of a = 1 and
  // k = 2 of a = 2 are both about π/2.
  for (int a = 1; a <= 4; ++a) {
    // Storing the step as Real6 rounds it before it is multiplied; multiples of the unrounded
    // quotient could have bits that the table does not hold.
    const Real6 angleStep = Pi / Extended(2 * a);
    for (int k = 1; k <= 2 * a; ++k) each(Extended(angleStep) * k);
  }
}

std::string Show(ExtendedBits b) {
  char text[32];
  std::snprintf(text, sizeof text, "{0x%04X, 0x%016llX}", b.signAndExponent, static_cast<unsigned long long>(b.significand));
  return text;
}

TEST(SineCosine, PiIsTheExtendedRounding) {
  EXPECT_EQ(BitsOf(Pi), (ExtendedBits{0x4000, 0xC90FDAA22168C235}));
#if LDBL_MANT_DIG == 64
  const long double pi = 3.14159265358979323846264338327950288L;
  const uint64_t significand = BitsOf(Pi).significand;
  // Compares the low 8 bytes of the x87 format, its significand; the check above covers the sign
  // and exponent.
  EXPECT_EQ(std::memcmp(&pi, &significand, 8), 0);
#endif
}

#if LDBL_MANT_DIG == 64
// On x86 the table holds what fsin and fcos give; a failure prints the entry.
TEST(SineCosine, TableHoldsTheX87Results) {
  int angles = 0;
  ForEachFanAngle([&](Extended theta) {
    long double x = 0;
    const ExtendedBits t = BitsOf(theta);
    std::memcpy(&x, &t.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &t.signAndExponent, 2);
    // Makes the compiler assume that x has changed, so it cannot work out the cosine and sine at
    // compile time.
    asm volatile("" : "+m"(x));
    const long double c = std::cos(x), s = std::sin(x);
    ExtendedBits hc{}, hs{};
    std::memcpy(&hc.significand, &c, 8);
    std::memcpy(&hc.signAndExponent, reinterpret_cast<const char*>(&c) + 8, 2);
    std::memcpy(&hs.significand, &s, 8);
    std::memcpy(&hs.signAndExponent, reinterpret_cast<const char*>(&s) + 8, 2);
    EXPECT_EQ(BitsOf(Cosine(theta)), hc) << "{" << Show(t) << ", " << Show(hc) << ", " << Show(hs) << "}";
    EXPECT_EQ(BitsOf(Sine(theta)), hs) << "{" << Show(t) << ", " << Show(hc) << ", " << Show(hs) << "}";
    ++angles;
  });
  // An empty walk over the angles would otherwise pass.
  EXPECT_EQ(angles, 20);
}
#endif

#ifdef FIELDLINES_HAVE_MPFR
// On every processor: each entry is its angle's sine and cosine correctly rounded.
TEST(SineCosine, TableHoldsTheCorrectlyRoundedValues) {
  mpfr_t t, r;
  mpfr_inits2(64, t, r, static_cast<mpfr_ptr>(nullptr));
  auto bitsOf = [](const mpfr_t v) {
    const long exponent = mpfr_get_exp(v) - 1;  // v = 0.1... x 2^(exponent + 1)
    mpfr_t m;
    mpfr_init2(m, 64);
    // Scales v to a magnitude in [2^63, 2^64), an integer of 64 bits, so nothing is rounded: 1 has
    // exponent 0 and becomes 2^63, with field 16383. v must be finite and not 0.
    mpfr_mul_2si(m, v, 63 - exponent, MPFR_RNDN);
    mpfr_abs(m, m, MPFR_RNDN);
    const uint64_t significand = mpfr_get_uj(m, MPFR_RNDN);
    mpfr_clear(m);
    return ExtendedBits{static_cast<uint16_t>((mpfr_signbit(v) ? 0x8000 : 0) | (exponent + 16383)), significand};
  };
  ForEachFanAngle([&](Extended theta) {
    const ExtendedBits b = BitsOf(theta);
    // t has 64 bits and takes the angle exactly, so the only rounding is that of r.
    mpfr_set_uj_2exp(t, b.significand, (b.signAndExponent & 0x7FFF) - 16383 - 63, MPFR_RNDN);
    mpfr_cos(r, t, MPFR_RNDN);
    EXPECT_EQ(BitsOf(Cosine(theta)), bitsOf(r)) << Show(b);
    mpfr_sin(r, t, MPFR_RNDN);
    EXPECT_EQ(BitsOf(Sine(theta)), bitsOf(r)) << Show(b);
  });
  mpfr_clears(t, r, static_cast<mpfr_ptr>(nullptr));
}
#endif

TEST(SineCosineDeathTest, AnyOtherAngleStops) {
  // The message shows the bits of the angle: 1 has exponent field 0x3FFF and just the leading bit
  // of the significand.
  EXPECT_DEATH(Sine(Extended(1)), "no sine or cosine for the angle 3fff:8000000000000000");
  EXPECT_DEATH(Cosine(Pi), "no sine or cosine");
}

}  // namespace
