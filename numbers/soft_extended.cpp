// SPDX-License-Identifier: MIT
#include "numbers/soft_extended.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

using U128 = unsigned __int128;

constexpr int Bias = 16383;
constexpr uint16_t MaxField = 0x7FFF;
constexpr uint64_t Lead = uint64_t{1} << 63;
constexpr uint64_t QuietBit = uint64_t{1} << 62;

// A binary floating-point format: significand bits (leading bit included) and the
// exponent range of normal numbers; the bias is the largest exponent.
struct Format {
  int precision;
  int minExponent;
  int maxExponent;
};
constexpr Format ExtendedFormat{64, 1 - Bias, Bias};
constexpr Format DoubleFormat{53, -1022, 1023};

// A rounded result: the biased exponent field (0 for zero and subnormals, all ones
// for infinity) and the significand right-aligned, leading bit included.
struct Packed {
  bool negative;
  int field;
  uint64_t significand;
};

int LeadingZeros(U128 x) {
  const uint64_t high = static_cast<uint64_t>(x >> 64);
  return high ? __builtin_clzll(high) : 64 + __builtin_clzll(static_cast<uint64_t>(x));
}

// x >> s with every bit shifted out ORed into bit 0: enough for rounding while
// bit 0 lies below the rounding position.
U128 ShiftRightJam(U128 x, int s) {
  if (s <= 0) return x;
  if (s >= 128) return x != 0;
  return (x >> s) | ((x << (128 - s)) != 0);
}

// The one rounding routine: value = significand x 2^scale (significand > 0) rounded
// to the format, nearest, ties to even, with gradual underflow and overflow to
// infinity.
Packed Round(bool negative, int scale, U128 significand, Format format) {
  const int zeros = LeadingZeros(significand);
  significand <<= zeros;
  int exponent = scale + 127 - zeros;  // of the leading bit
  if (exponent < format.minExponent) {
    significand = ShiftRightJam(significand, format.minExponent - exponent);
    exponent = format.minExponent;
  }
  U128 kept = significand >> (128 - format.precision);
  const U128 rest = significand << format.precision;  // the dropped bits, left-aligned
  constexpr U128 half = U128{1} << 127;
  if (rest > half || (rest == half && (kept & 1))) {
    ++kept;
    if (kept >> format.precision) {  // carried into a new leading bit
      kept >>= 1;
      ++exponent;
    }
  }
  const uint64_t leading = uint64_t{1} << (format.precision - 1);
  const uint64_t rounded = static_cast<uint64_t>(kept);
  if (!(rounded & leading)) return {negative, 0, rounded};  // subnormal or zero
  if (exponent > format.maxExponent) return {negative, 2 * format.maxExponent + 1, leading};
  return {negative, exponent + format.maxExponent, rounded};
}

SoftExtended ToExtended(Packed p) {
  return SoftExtended::FromBits(static_cast<uint16_t>((p.negative ? 0x8000 : 0) | p.field), p.significand);
}

SoftExtended RoundToExtended(bool negative, int scale, U128 significand) {
  return ToExtended(Round(negative, scale, significand, ExtendedFormat));
}

// An operand taken apart. A finite nonzero value is significand x 2^(exponent - 63)
// with the leading bit set, subnormals normalized.
enum Kind { Zero, Finite, Infinite, NaN };
struct Unpacked {
  Kind kind;
  bool negative;
  int exponent;
  uint64_t significand;
};

Unpacked Unpack(SoftExtended x) {
  const bool negative = x.SignAndExponent() >> 15;
  const int field = x.SignAndExponent() & MaxField;
  const uint64_t m = x.Significand();
  if (field == MaxField) return {(m << 1) ? NaN : Infinite, negative, 0, m};
  if (m == 0) return {Zero, negative, 0, 0};
  if (field == 0) {
    const int zeros = __builtin_clzll(m);
    return {Finite, negative, 1 - Bias - zeros, m << zeros};
  }
  return {Finite, negative, field - Bias, m};
}

constexpr SoftExtended Indefinite = SoftExtended::FromBits(0xFFFF, Lead | QuietBit);  // the x87's default NaN
SoftExtended Infinity(bool negative) { return SoftExtended::FromBits(negative ? 0xFFFF : MaxField, Lead); }
SoftExtended SignedZero(bool negative) { return SoftExtended::FromBits(negative ? 0x8000 : 0, 0); }

// A NaN operand comes back quiet; of two, the one with the larger significand.
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b, const Unpacked& ua, const Unpacked& ub) {
  SoftExtended r = a;
  if (ua.kind != NaN || (ub.kind == NaN && (ub.significand | QuietBit) > (ua.significand | QuietBit))) r = b;
  return SoftExtended::FromBits(r.SignAndExponent(), r.Significand() | QuietBit);
}

}  // namespace

SoftExtended SoftExtended::FromInteger(bool negative, uint64_t magnitude) {
  if (magnitude == 0) return SoftExtended();
  return RoundToExtended(negative, 0, magnitude);
}

SoftExtended::SoftExtended(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const bool negative = bits >> 63;
  const int field = static_cast<int>(bits >> 52) & 0x7FF;
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (field == 0x7FF) {
    *this = fraction ? FromBits(static_cast<uint16_t>(bits >> 48) | MaxField, Lead | QuietBit | (fraction << 11))
                     : Infinity(negative);
  } else if (field == 0) {
    *this = fraction ? RoundToExtended(negative, -1074, fraction) : SignedZero(negative);
  } else {
    *this = RoundToExtended(negative, field - 1075, fraction | (uint64_t{1} << 52));
  }
}

SoftExtended::SoftExtended(long double v) {
#if LDBL_MANT_DIG == 64  // the x87 format itself
  std::memcpy(&significand_, &v, 8);
  std::memcpy(&signAndExponent_, reinterpret_cast<const char*>(&v) + 8, 2);
#elif LDBL_MANT_DIG == 113  // IEEE binary128, with the same exponent range
  {
    U128 bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool negative = bits >> 127;
    const int field = static_cast<int>(bits >> 112) & MaxField;
    const U128 fraction = bits & ((U128{1} << 112) - 1);
    if (field == MaxField) {
      *this = fraction ? FromBits(static_cast<uint16_t>(bits >> 112), Lead | QuietBit | static_cast<uint64_t>(fraction >> 49))
                       : Infinity(negative);
    } else if (field == 0) {
      *this = fraction ? RoundToExtended(negative, 1 - Bias - 112, fraction) : SignedZero(negative);
    } else {
      *this = RoundToExtended(negative, field - Bias - 112, fraction | (U128{1} << 112));
    }
  }
#elif LDBL_MANT_DIG == 53
  *this = SoftExtended(static_cast<double>(v));
#else
#error "long double of an unknown format"
#endif
}

SoftExtended::operator double() const {
  const Unpacked u = Unpack(*this);
  uint64_t bits = uint64_t{u.negative} << 63;
  if (u.kind == NaN) {
    bits |= (uint64_t{0x7FF} << 52) | (uint64_t{1} << 51) | ((u.significand << 1) >> 12);
  } else if (u.kind == Infinite) {
    bits |= uint64_t{0x7FF} << 52;
  } else if (u.kind == Finite) {
    const Packed p = Round(u.negative, u.exponent - 63, u.significand, DoubleFormat);
    bits |= (uint64_t(p.field) << 52) | (p.significand & ((uint64_t{1} << 52) - 1));
  }
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

int SoftExtended::Compare(SoftExtended a, SoftExtended b) {
  const Unpacked ua = Unpack(a), ub = Unpack(b);
  if (ua.kind == NaN || ub.kind == NaN) return 2;
  if (ua.kind == Zero && ub.kind == Zero) return 0;
  // Magnitudes order as (field, significand) does.
  auto magnitude = [](SoftExtended x, const Unpacked& u) {
    return u.kind == Zero ? U128{0} : (U128{static_cast<uint16_t>(x.SignAndExponent() & MaxField)} << 64) | x.Significand();
  };
  const U128 ma = magnitude(a, ua), mb = magnitude(b, ub);
  if (ua.negative != ub.negative) return ua.negative ? -1 : 1;  // both zero is taken above
  if (ma == mb) return 0;
  return (ma < mb) != ua.negative ? -1 : 1;
}

SoftExtended operator+(SoftExtended a, SoftExtended b) {
  Unpacked ua = Unpack(a), ub = Unpack(b);
  if (ua.kind == NaN || ub.kind == NaN) return PropagateNaN(a, b, ua, ub);
  if (ua.kind == Infinite || ub.kind == Infinite) {
    if (ua.kind == Infinite && ub.kind == Infinite && ua.negative != ub.negative) return Indefinite;
    return ua.kind == Infinite ? a : b;
  }
  if (ua.kind == Zero) return ub.kind == Zero ? SignedZero(ua.negative && ub.negative) : b;
  if (ub.kind == Zero) return a;
  if (ub.exponent > ua.exponent || (ub.exponent == ua.exponent && ub.significand > ua.significand)) std::swap(ua, ub);
  // Both at bit 126, one bit of room for a carry; the smaller shifted down with the
  // lost bits jammed, which at a distance of 64 or more leaves 62 bits of guard.
  const U128 big = U128{ua.significand} << 63;
  const U128 small = ShiftRightJam(U128{ub.significand} << 63, ua.exponent - ub.exponent);
  if (ua.negative == ub.negative) return RoundToExtended(ua.negative, ua.exponent - 126, big + small);
  if (big == small) return SoftExtended();  // an exact zero is +0
  return RoundToExtended(ua.negative, ua.exponent - 126, big - small);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) {
  const Unpacked ua = Unpack(a), ub = Unpack(b);
  if (ua.kind == NaN || ub.kind == NaN) return PropagateNaN(a, b, ua, ub);  // its sign unchanged
  return a + -b;
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  const Unpacked ua = Unpack(a), ub = Unpack(b);
  const bool negative = ua.negative != ub.negative;
  if (ua.kind == NaN || ub.kind == NaN) return PropagateNaN(a, b, ua, ub);
  if (ua.kind == Infinite || ub.kind == Infinite) {
    return ua.kind == Zero || ub.kind == Zero ? Indefinite : Infinity(negative);
  }
  if (ua.kind == Zero || ub.kind == Zero) return SignedZero(negative);
  return RoundToExtended(negative, ua.exponent + ub.exponent - 126, U128{ua.significand} * ub.significand);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  const Unpacked ua = Unpack(a), ub = Unpack(b);
  const bool negative = ua.negative != ub.negative;
  if (ua.kind == NaN || ub.kind == NaN) return PropagateNaN(a, b, ua, ub);
  if (ua.kind == Infinite) return ub.kind == Infinite ? Indefinite : Infinity(negative);
  if (ub.kind == Infinite) return SignedZero(negative);
  if (ub.kind == Zero) return ua.kind == Zero ? Indefinite : Infinity(negative);
  if (ua.kind == Zero) return SignedZero(negative);
  // 64 quotient bits with the leading one, 64 more, and the rest as a sticky bit.
  const int shift = ua.significand >= ub.significand ? 63 : 64;
  const U128 numerator = U128{ua.significand} << shift;
  const uint64_t high = static_cast<uint64_t>(numerator / ub.significand);
  const U128 next = (numerator % ub.significand) << 64;
  const uint64_t low = static_cast<uint64_t>(next / ub.significand);
  const U128 quotient = (U128{high} << 64) | low | (next % ub.significand != 0);
  return RoundToExtended(negative, ua.exponent - ub.exponent - shift - 64, quotient);
}

SoftExtended Sqrt(SoftExtended a) {
  const Unpacked u = Unpack(a);
  if (u.kind == NaN) return PropagateNaN(a, a, u, u);
  if (u.kind == Zero) return a;
  if (u.negative) return Indefinite;
  if (u.kind == Infinite) return a;
  // a = n x 2^(2 half) with 2^126 <= n < 2^128, so that floor(sqrt(n)) has 64 bits.
  const int scale = u.exponent - 63;
  const int odd = scale & 1;
  const U128 n = U128{u.significand} << (64 - odd);
  const int half = (scale - 64 + odd) / 2;
  // The double root is within 2^12 of the integer root, one Newton step within 1.
  const double estimate = std::sqrt(static_cast<double>(n));
  uint64_t root = estimate >= 0x1p64 ? UINT64_MAX : static_cast<uint64_t>(estimate);
  const U128 newton = (U128{root} + n / root) / 2;
  root = newton > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(newton);
  while (U128{root} * root > n) --root;
  while (root != UINT64_MAX && U128{root + 1} * (root + 1) <= n) ++root;
  // The root is never exactly halfway between integers: the next bit is whether
  // the remainder exceeds the root, and any remainder makes it inexact.
  const U128 remainder = n - U128{root} * root;
  const U128 significand = (U128{root} << 64) | (U128{remainder > root} << 63) | (remainder != 0);
  return RoundToExtended(false, half - 64, significand);
}

int64_t RoundToInteger(SoftExtended a) {
  const Unpacked u = Unpack(a);
  if (u.kind == Zero) return 0;
  if (u.kind != Finite || u.exponent > 63) return INT64_MIN;
  if (u.exponent < -1) return 0;
  // The integer part and the dropped bits, left-aligned, of significand / 2^(63 - exponent).
  const U128 fixed = U128{u.significand} << (u.exponent + 1);  // binary point at bit 64
  uint64_t integer = static_cast<uint64_t>(fixed >> 64);
  const uint64_t fraction = static_cast<uint64_t>(fixed);
  if (fraction > Lead || (fraction == Lead && (integer & 1))) ++integer;
  if (u.negative) return integer <= Lead ? static_cast<int64_t>(0 - integer) : INT64_MIN;
  return integer < Lead ? static_cast<int64_t>(integer) : INT64_MIN;
}
