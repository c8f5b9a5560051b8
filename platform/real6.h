// The program's real numbers: six-byte reals with 40 significant bits, computed
// in 80-bit extended precision and rounded every time they are stored.
#pragma once

#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>

// Every expression over reals is evaluated in this type and stays extended until
// it is stored in a Real6.
using Extended = long double;
static_assert(LDBL_MANT_DIG == 64, "extended arithmetic needs the x87 80-bit format");

namespace real6_detail {
// Rounds x to 40 significant bits, halves away from zero, through the slow exact path.
double RoundExact(Extended x);
// The result is outside the six-byte range: a run-time error of the program.
[[noreturn]] void Overflow();

// Rounds to the nearest Real6 value. The value is first rounded to double (53 bits);
// unless that lands exactly on a 40-bit tie, the second rounding gives what a
// single rounding of x would, so only those rare cases take the exact path.
inline double Round(Extended x) {
  uint64_t bits = std::bit_cast<uint64_t>(static_cast<double>(x));
  if ((bits & 0x1FFF) == 0x1000) [[unlikely]] {
    return RoundExact(x);
  }
  bits = (bits + 0x1000) & ~uint64_t{0x1FFF};  // carries into the exponent by itself
  const uint64_t exponent = (bits >> 52) & 0x7FF;
  if (exponent < 1023 - 128) return 0.0;        // below 2^-128, and zero itself
  if (exponent > 1023 + 126) [[unlikely]] Overflow();
  return std::bit_cast<double>(bits);
}
}  // namespace real6_detail

// A stored real. It only ever holds a rounded value: constructing or assigning from
// an extended value rounds it, and reading it gives the exact value back as Extended.
class Real6 {
 public:
  constexpr Real6() = default;
  Real6(Extended x) : value_(real6_detail::Round(x)) {}  // NOLINT: storing rounds
  Real6& operator=(Extended x) {
    value_ = real6_detail::Round(x);
    return *this;
  }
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

// v rounded to the nearest integer, halves to the even neighbour.
int32_t Nearest(Extended v);
