// SPDX-License-Identifier: MIT
// The x87's 80-bit extended format in software: a sign, a 15-bit exponent (bias
// 16383) and a 64-bit significand with its leading bit. Every operation gives the
// bits the x87 gives at 64-bit precision: rounded to nearest, ties to even, with
// its subnormals, infinities and default NaN.
#pragma once

#include <concepts>
#include <cstdint>

#ifndef __SIZEOF_INT128__
#error "the software extended arithmetic is written on unsigned __int128"
#endif

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0
  template <std::integral I>
  SoftExtended(I v)  // NOLINT: exact, as the x87 loads an integer
      : SoftExtended(FromInteger(v < 0, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v))) {}
  SoftExtended(double v);       // NOLINT: exact
  SoftExtended(long double v);  // NOLINT: the long double's value, rounded once to 64 bits
  explicit operator double() const;

  static constexpr SoftExtended FromBits(uint16_t signAndExponent, uint64_t significand) {
    SoftExtended x;
    x.signAndExponent_ = signAndExponent;
    x.significand_ = significand;
    return x;
  }
  uint16_t SignAndExponent() const { return signAndExponent_; }
  uint64_t Significand() const { return significand_; }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a) {
    a.signAndExponent_ ^= 0x8000;
    return a;
  }
  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // The ordered comparisons are false when either side is a NaN; -0 equals +0.
  friend bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == 0; }
  friend bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b) == -1; }
  friend bool operator<=(SoftExtended a, SoftExtended b) {
    const int c = Compare(a, b);
    return c == -1 || c == 0;
  }
  friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

 private:
  static SoftExtended FromInteger(bool negative, uint64_t magnitude);
  // -1, 0 or 1 as a is below, equal to or above b; 2 when unordered.
  static int Compare(SoftExtended a, SoftExtended b);

  uint64_t significand_ = 0;
  uint16_t signAndExponent_ = 0;
};

// The square root, as the x87's fsqrt.
SoftExtended Sqrt(SoftExtended a);
// a rounded to an integer, halves to even; INT64_MIN when that does not fit or a is
// a NaN, as the x87 stores an integer.
int64_t RoundToInteger(SoftExtended a);
