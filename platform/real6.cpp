/*
 * Rounds 80-bit extended values to what a six-byte real can hold, and packs such numbers into
 * bytes and back. In between they live in a double: RoundExact and FromBytes both leave its low 13
 * fraction bits zero, so Bytes can drop those without loss. Results too large end in run-time
 * error 205, and those too small become zero.
 */
#include "platform/real6.h"

#include <cmath>
#include <cstring>

#include "platform/console.h"

namespace real6_detail {

double RoundExact(Extended x) {
  // The 80-bit format taken apart: a 64-bit significand with its leading bit, then
  // the sign and the 15-bit exponent (bias 16383).
  struct Parts {
    uint64_t significand;
    uint16_t signAndExponent;
  } parts;
  // Only ten bytes carry the value; the rest of an Extended in memory is padding.
  std::memcpy(&parts, &x, 10);
  const int biased = parts.signAndExponent & 0x7FFF;
  if (biased == 0 || parts.significand == 0) return 0.0;  // zero and the tiniest
  int exponent = biased - 16383;                            // |x| = m / 2^63 * 2^exponent
  // Keeps the upper 40 bits and adds the highest dropped one. Forty ones rounded up give 2^40,
  // which is halved with the exponent raised.
  uint64_t top = (parts.significand >> 24) + ((parts.significand >> 23) & 1);  // half away from zero
  if (top >> 40) {                                                             // carried out: 2^40
    top >>= 1;
    ++exponent;
  }
  // The stored exponent byte is exponent + 129, with 0 kept for zero: -128 gives 1 and 126 gives
  // 255, the two ends of the range.
  if (exponent < -128) return 0.0;
  if (exponent >= 127) Overflow();
  const uint64_t sign = uint64_t{parts.signAndExponent} >> 15;
  // The leading one is masked off because a double implies it; the other 39 bits move to the top
  // of its 52.
  const uint64_t fraction = (top & ((uint64_t{1} << 39) - 1)) << 13;
  return std::bit_cast<double>((sign << 63) | (uint64_t(exponent + 1023) << 52) | fraction);
}

void Overflow() { RunError(205); }

}  // namespace real6_detail

std::array<uint8_t, 6> Real6::Bytes() const {
  std::array<uint8_t, 6> bytes{};
  if (value_ == 0.0) return bytes;
  const uint64_t bits = std::bit_cast<uint64_t>(value_);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  const uint64_t fraction = (bits & ((uint64_t{1} << 52) - 1)) >> 13;  // 39 bits
  bytes[0] = static_cast<uint8_t>(exponent + 129);
  for (int i = 0; i < 5; ++i) bytes[1 + i] = static_cast<uint8_t>(fraction >> (8 * i));
  // The fraction fills 39 of the 40 bits, leaving the top one for the sign: -1.0 is 129, 0, 0, 0,
  // 0, 0x80.
  if (bits >> 63) bytes[5] |= 0x80;
  return bytes;
}

Real6 Real6::FromBytes(const std::array<uint8_t, 6>& bytes) {
  Real6 r;
  // A zero exponent byte means zero, whatever the other five hold.
  if (bytes[0] == 0) return r;
  uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= uint64_t{bytes[1 + i]} << (8 * i);
  const uint64_t sign = fraction >> 39;
  fraction &= (uint64_t{1} << 39) - 1;
  const uint64_t exponent = uint64_t(bytes[0]) - 129 + 1023;
  r.value_ = std::bit_cast<double>((sign << 63) | (exponent << 52) | (fraction << 13));
  return r;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Nearest(Extended v) { return static_cast<int32_t>(std::llrint(v)); }
