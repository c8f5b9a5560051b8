// SPDX-License-Identifier: MIT
// The program's real numbers: six-byte reals with 40 significant bits, computed
// in extended precision and rounded every time they are stored.
#pragma once

#include <array>
#include <cstdint>

#include "numbers/bit_cast.h"
#include "numbers/extended.h"

// The store's rounding, on the bits of a double: to 40 significant bits, halves
// away from zero. The bits below the 40th are the double's low 13; adding half of
// them and clearing them carries into the exponent by itself.
namespace store_rounding {
constexpr uint64_t Dropped = 0x1FFF;
constexpr uint64_t Half = 0x1000;
constexpr uint64_t RoundedBits(uint64_t bits) { return (bits + Half) & ~Dropped; }
// Whether the dropped bits lie within window units of the half: how far a value may
// be from the exact one it stands for before the rounding could differ.
constexpr bool NearTie(uint64_t bits, uint64_t window) { return ((bits + (window - Half)) & Dropped) <= 2 * window; }
// The stored range: magnitudes below 2^-128 become 0, from 2^127 they overflow.
constexpr uint64_t SmallestExponent = 1023 - 128;
constexpr uint64_t LargestExponent = 1023 + 126;
}  // namespace store_rounding

namespace real6_detail {
// A store out of the six-byte range: the program's run-time error 205, defined where
// the run-time errors are.
[[noreturn]] void Overflow();

// The rounded bits of a double within the stored range: 0 below it, the error above.
inline double FinishStore(uint64_t rounded) {
  const uint64_t exponent = (rounded >> 52) & 0x7FF;
  if (exponent < store_rounding::SmallestExponent) return 0.0;  // and zero itself
  if (exponent > store_rounding::LargestExponent) [[unlikely]] Overflow();
  return BitCast<double>(rounded);
}

// Rounds x to 40 significant bits from its own bits: x cut to 53 bits keeps the 41
// that decide (halves away from zero look at the 41st alone).
double RoundExact(Extended x);

// Rounds to the nearest Real6 value. With the x87 the value is first rounded to
// double (53 bits) by the hardware; unless that lands exactly on a 40-bit tie, the
// second rounding gives what a single rounding of x would.
inline double Round(Extended x) {
#ifdef FIELDLINES_X87_EXTENDED
  const uint64_t bits = BitCast<uint64_t>(static_cast<double>(x));
  if (store_rounding::NearTie(bits, 0)) [[unlikely]] return RoundExact(x);
  return FinishStore(store_rounding::RoundedBits(bits));
#else
  return RoundExact(x);
#endif
}
}  // namespace real6_detail

// A stored real. It only ever holds a rounded value: constructing or assigning from
// an extended value rounds it, and reading it gives the exact value back as Extended.
class Real6 {
 public:
  constexpr Real6() = default;
  Real6(Extended x) : value_(real6_detail::Round(x)) {}  // NOLINT: storing rounds
#ifndef FIELDLINES_X87_EXTENDED
  Real6(long double x) : Real6(Extended(x)) {}  // NOLINT: literals, as the x87 reads them
#endif
  Real6& operator=(Extended x) {
    value_ = real6_detail::Round(x);
    return *this;
  }
#ifndef FIELDLINES_X87_EXTENDED
  Real6& operator=(long double x) { return *this = Extended(x); }
#endif
  operator Extended() const { return value_; }  // NOLINT: reading extends

  // The value as a double, exactly (40 bits fit in 53).
  double AsDouble() const { return value_; }

  // The six stored bytes: exponent (bias 129), then the 39-bit fraction least
  // significant byte first, the sign in the top bit of byte 5.
  std::array<uint8_t, 6> Bytes() const;
  static Real6 FromBytes(const std::array<uint8_t, 6>& bytes);

  friend bool operator==(Real6 a, Real6 b) { return a.value_ == b.value_; }

 private:
  double value_ = 0.0;
};
