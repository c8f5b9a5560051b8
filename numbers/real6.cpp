// SPDX-License-Identifier: MIT
#include "numbers/real6.h"

namespace real6_detail {

double RoundExact(Extended x) {
  const ExtendedBits bits = BitsOf(x);
  const int exponent = (bits.signAndExponent & 0x7FFF) - 16383;  // |x| = m / 2^63 * 2^exponent
  if (bits.significand == 0 || exponent < -1022) return 0.0;     // zero and far below 2^-128
  // Infinities and NaNs, with exponent 16384 here, end here too.
  if (exponent > 1023) Overflow();                               // far above 2^127
  const uint64_t sign = uint64_t{bits.signAndExponent} >> 15;
  // Cut, not rounded: rounding could lift a value just under a tie onto it, and then away from
  // zero.
  const uint64_t fraction = (bits.significand << 1) >> 12;  // below the leading bit, cut to 52
  // The range is checked after rounding: a value just under 2^127 can carry up to it and overflow.
  return FinishStore(store_rounding::RoundedBits((sign << 63) | (uint64_t(exponent + 1023) << 52) | fraction));
}

}  // namespace real6_detail

std::array<uint8_t, 6> Real6::Bytes() const {
  std::array<uint8_t, 6> bytes{};
  if (value_ == 0.0) return bytes;
  const uint64_t bits = BitCast<uint64_t>(value_);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  const uint64_t fraction = (bits & ((uint64_t{1} << 52) - 1)) >> 13;  // 39 bits
  // Exponents -128 to 126 become 1 to 255; 0 is left for zero.
  bytes[0] = static_cast<uint8_t>(exponent + 129);
  for (int i = 0; i < 5; ++i) bytes[1 + i] = static_cast<uint8_t>(fraction >> (8 * i));
  if (bits >> 63) bytes[5] |= 0x80;
  return bytes;
}

Real6 Real6::FromBytes(const std::array<uint8_t, 6>& bytes) {
  Real6 r;
  // Exponent byte 0 reads as zero whatever the other bytes hold, sign included.
  if (bytes[0] == 0) return r;
  uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= uint64_t{bytes[1 + i]} << (8 * i);
  const uint64_t sign = fraction >> 39;
  fraction &= (uint64_t{1} << 39) - 1;
  // Adding 1023 undoes the unsigned wrap of bytes below 129: byte 1 gives 895, for 2^-128.
  const uint64_t exponent = uint64_t(bytes[0]) - 129 + 1023;
  r.value_ = BitCast<double>((sign << 63) | (exponent << 52) | (fraction << 13));
  return r;
}
