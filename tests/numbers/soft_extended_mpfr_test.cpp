// SPDX-License-Identifier: MIT
// The software extended arithmetic against MPFR at 64-bit precision with the
// x87's exponent range and subnormals: an oracle that runs on any processor.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "numbers/soft_extended.h"
#include "tests/numbers/extended_operands.h"

namespace {

uint64_t Cases() {
  const char* cases = std::getenv("FIELDLINES_NUMBER_CASES");
  return (cases ? std::strtoull(cases, nullptr, 10) : 1000000) / 4;  // MPFR is slower
}

// One MPFR number at 64 bits; the exponent range is set once for the whole test.
struct Number {
  mpfr_t v;
  Number() { mpfr_init2(v, 64); }
  ~Number() { mpfr_clear(v); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
};

class SoftExtendedAgainstMpfr : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // x = 0.m x 2^e in MPFR's terms: the smallest subnormal 2^-16445 has e = -16444,
    // the largest finite value e = 16384.
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
  }
  static void TearDownTestSuite() {
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
  }

  static void Load(mpfr_t out, SoftExtended x) {
    const bool negative = x.SignAndExponent() >> 15;
    const int field = x.SignAndExponent() & 0x7FFF;
    if (field == 0x7FFF) {
      if (x.Significand() << 1) {
        mpfr_set_nan(out);
      } else {
        mpfr_set_inf(out, negative ? -1 : 1);
      }
      return;
    }
    const long exponent = (field == 0 ? 1 : field) - 16383 - 63;
    mpfr_set_uj_2exp(out, x.Significand(), exponent, MPFR_RNDN);  // exact: 64 bits
    if (negative) mpfr_neg(out, out, MPFR_RNDN);
  }

  static SoftExtended Store(const mpfr_t x) {
    const uint16_t sign = mpfr_signbit(x) ? 0x8000 : 0;
    if (mpfr_nan_p(x)) return SoftExtended::FromBits(0xFFFF, 0xC000000000000000);
    if (mpfr_inf_p(x)) return SoftExtended::FromBits(sign | 0x7FFF, uint64_t{1} << 63);
    if (mpfr_zero_p(x)) return SoftExtended::FromBits(sign, 0);
    mpz_t z;
    mpz_init(z);
    long exponent = mpfr_get_z_2exp(z, x);  // |x| = z x 2^exponent
    mpz_abs(z, z);
    const long length = static_cast<long>(mpz_sizeinbase(z, 2));
    if (length < 64) mpz_mul_2exp(z, z, 64 - length);
    exponent -= 64 - length;
    uint64_t m = 0;
    mpz_export(&m, nullptr, -1, sizeof m, 0, 0, z);
    mpz_clear(z);
    long field = exponent + 63 + 16383;
    if (field < 1) {  // subnormal: the significand shifted to the fixed exponent
      m >>= 1 - field;
      field = 0;
    }
    return SoftExtended::FromBits(static_cast<uint16_t>(sign | field), m);
  }

  static std::string Show(SoftExtended x) {
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.SignAndExponent(), static_cast<unsigned long long>(x.Significand()));
    return text;
  }

  static bool IsNaN(SoftExtended x) { return (x.SignAndExponent() & 0x7FFF) == 0x7FFF && (x.Significand() << 1); }

  // The same value, or both NaN (MPFR has no NaN payloads or signs).
  static ::testing::AssertionResult Same(SoftExtended soft, const mpfr_t oracle) {
    const SoftExtended o = Store(oracle);
    if (IsNaN(soft) && IsNaN(o)) return ::testing::AssertionSuccess();
    if (soft.SignAndExponent() == o.SignAndExponent() && soft.Significand() == o.Significand()) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "software " << Show(soft) << ", MPFR " << Show(o);
  }
};

TEST_F(SoftExtendedAgainstMpfr, ArithmeticGivesTheSameBits) {
  std::mt19937_64 random(20261223);
  Number a, b, r;
  const uint64_t cases = Cases();
  auto check = [&](SoftExtended soft, int (*op)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)) {
    const int t = op(r.v, a.v, b.v, MPFR_RNDN);
    mpfr_subnormalize(r.v, t, MPFR_RNDN);
    return Same(soft, r.v);
  };
  for (uint64_t i = 0; i < cases; ++i) {
    const auto [x, y] = operands::Pair(random, i);
    Load(a.v, x);
    Load(b.v, y);
    ASSERT_TRUE(check(x + y, mpfr_add)) << i << ": " << Show(x) << " + " << Show(y);
    ASSERT_TRUE(check(x - y, mpfr_sub)) << i << ": " << Show(x) << " - " << Show(y);
    ASSERT_TRUE(check(x * y, mpfr_mul)) << i << ": " << Show(x) << " * " << Show(y);
    ASSERT_TRUE(check(x / y, mpfr_div)) << i << ": " << Show(x) << " / " << Show(y);
    mpfr_subnormalize(r.v, mpfr_sqrt(r.v, a.v, MPFR_RNDN), MPFR_RNDN);
    ASSERT_TRUE(Same(Sqrt(x), r.v)) << i << ": sqrt " << Show(x);
    if (!IsNaN(x)) {
      const double d = static_cast<double>(x), expected = mpfr_get_d(a.v, MPFR_RNDN);
      ASSERT_EQ(std::memcmp(&d, &expected, sizeof d), 0) << i << ": double of " << Show(x);
    }
  }
}

}  // namespace
