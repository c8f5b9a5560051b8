// SPDX-License-Identifier: MIT
// The extended arithmetic every real expression is evaluated in: the x87's long
// double where the compiler has that format, else the same bits in software
// (SoftExtended). FIELDLINES_SOFT_EXTENDED chooses the software type anywhere.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numbers/soft_extended.h"

#if LDBL_MANT_DIG == 64 && !defined(FIELDLINES_SOFT_EXTENDED)
#define FIELDLINES_X87_EXTENDED 1
using Extended = long double;
// The extended arithmetic of this build, as --version names it.
inline constexpr char ExtendedArithmetic[] = "x87";
inline Extended Sqrt(Extended x) { return std::sqrt(x); }
inline int64_t RoundToInteger(Extended x) { return std::llrint(x); }
#else
using Extended = SoftExtended;
inline constexpr char ExtendedArithmetic[] = "software";
#endif

// The bits of an extended value, the same in either arithmetic.
struct ExtendedBits {
  uint16_t signAndExponent;
  uint64_t significand;
  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};
inline ExtendedBits BitsOf(Extended x) {
#ifdef FIELDLINES_X87_EXTENDED
  ExtendedBits bits;
  std::memcpy(&bits.significand, &x, 8);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  return bits;
#else
  return {x.SignAndExponent(), x.Significand()};
#endif
}
inline Extended FromBits(ExtendedBits bits) {
#ifdef FIELDLINES_X87_EXTENDED
  Extended x = 0;
  std::memcpy(&x, &bits.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &bits.signAndExponent, 2);
  return x;
#else
  return SoftExtended::FromBits(bits.signAndExponent, bits.significand);
#endif
}

// π rounded to extended precision: 0x4000:C90FDAA22168C235.
#ifdef FIELDLINES_X87_EXTENDED
inline constexpr Extended Pi = 3.14159265358979323846264338327950288L;
#else
inline constexpr Extended Pi = SoftExtended::FromBits(0x4000, 0xC90FDAA22168C235);
#endif
