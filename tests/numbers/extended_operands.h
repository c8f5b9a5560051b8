// SPDX-License-Identifier: MIT
// Operands for the tests of the software extended arithmetic, drawn to hit what
// matters: ties at the 64th bit, carries into the exponent, cancellation, the
// tracer's magnitudes, the ends of the six-byte range, subnormals and the
// extremes of the format.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <utility>

#include "numbers/soft_extended.h"

namespace operands {

using Bits = std::pair<uint16_t, uint64_t>;  // sign and exponent, significand

// The parts of an operand; braces, unlike a function's arguments, are read left to
// right, so that the same seed draws the same operands with any compiler.
struct Parts {
  bool negative;
  int field;
  uint64_t significand;
};

inline SoftExtended Make(Parts parts) {
  const bool negative = parts.negative;
  int field = parts.field;
  uint64_t significand = parts.significand;
  if (field <= 0) field = 0;
  if (field >= 0x7FFF) field = 0x7FFE;
  if (field == 0) significand &= ~(uint64_t{1} << 63);  // a subnormal has no leading bit
  if (field != 0) significand |= uint64_t{1} << 63;
  return SoftExtended::FromBits(static_cast<uint16_t>((negative ? 0x8000 : 0) | field), significand);
}

// A significand with its top `bits` bits random (the leading one set) and the rest 0.
inline uint64_t Short(std::mt19937_64& random, int bits) {
  const uint64_t m = random() | (uint64_t{1} << 63);
  return bits >= 64 ? m : m & ~((~uint64_t{0}) >> bits);
}

inline int FieldOf(SoftExtended x) { return x.SignAndExponent() & 0x7FFF; }

// One pair of operands; the kind of pair follows from i, so that every kind comes
// up in any long enough run.
inline std::pair<SoftExtended, SoftExtended> Pair(std::mt19937_64& random, uint64_t i) {
  const bool na = random() & 1, nb = random() & 1;
  const int bias = 16383;
  auto near = [&](int field, int spread) { return field + static_cast<int>(random() % (2 * spread + 1)) - spread; };
  switch (i % 12) {
    case 0: {  // anything finite
      return {Make({na, static_cast<int>(random() % 0x7FFF), random()}), Make({nb, static_cast<int>(random() % 0x7FFF), random()})};
    }
    case 1: {  // close exponents: sums that round at bit 64, or carry
      const int fa = near(bias, 30);
      return {Make({na, fa, random()}), Make({nb, near(fa, 70), random()})};
    }
    case 2: {  // b's dropped bits exactly half a unit of a: ties of the sum
      const int fa = near(bias, 20);
      const int d = 1 + static_cast<int>(random() % 64);
      const uint64_t mask = d >= 64 ? ~uint64_t{0} : (uint64_t{1} << d) - 1;
      const uint64_t mb = (random() & ~mask) | (uint64_t{1} << (d - 1));
      return {Make({na, fa, random()}), Make({nb, fa - d, mb})};
    }
    case 3: {  // significands near all ones: carries into the exponent
      const int fa = near(bias, 10);
      return {Make({na, fa, ~uint64_t{0} - (random() % 4)}), Make({nb, near(fa, 66), ~uint64_t{0} - (random() & 0xFFFF)})};
    }
    case 4: {  // cancellation: nearly equal magnitudes
      const int fa = near(bias, 100);
      const uint64_t ma = random();
      const uint64_t delta = random() >> (random() % 64);
      const bool sameField = random() & 1;
      const uint64_t mb = sameField ? ma + ((random() & 1) ? delta : -delta) : ~uint64_t{0} - (delta >> 1);
      return {Make({na, fa, ma}), Make({!na, sameField ? fa : fa - 1, mb})};
    }
    case 5: {  // short significands: exact products and quotients, ties of products
      const int fa = near(bias, 200);
      return {Make({na, fa, Short(random, 1 + static_cast<int>(random() % 64))}),
              Make({nb, near(bias, 200), Short(random, 1 + static_cast<int>(random() % 64))})};
    }
    case 6: {  // the tracer's magnitudes: 40-bit values from 2^-45 to 2^10
      return {Make({na, near(bias - 17, 28), Short(random, 40)}), Make({nb, near(bias - 17, 28), Short(random, 40)})};
    }
    case 7: {  // the ends of the six-byte range and beyond
      const int ends[] = {bias - 129, bias - 128, bias - 127, bias + 126, bias + 127};
      return {Make({na, near(ends[random() % 5], 2), random() % 3 ? Short(random, 40) : random()}),
              Make({nb, near(ends[random() % 5], 2), random() % 3 ? Short(random, 40) : random()})};
    }
    case 8: {  // subnormal results: small operands, and small by large
      const int fa = near(0, 70), fb = random() & 1 ? near(0, 70) : near(bias, 70);
      return {Make({na, fa, random() >> (random() % 64)}), Make({nb, fb, random() >> (random() % 8)})};
    }
    case 9: {  // overflow and the largest values
      return {Make({na, near(0x7FFE - 40, 40), random()}), Make({nb, random() & 1 ? near(0x7FFE - 40, 40) : near(bias, 60), random()})};
    }
    case 10: {  // products near the ends of the format, to and from subnormals
      return {Make({na, near(bias / 2, 70), random()}), Make({nb, random() & 1 ? near(bias / 2, 70) : near(bias + bias / 2, 70), random()})};
    }
    default: {  // the special values against anything
      const SoftExtended special[] = {
          SoftExtended::FromBits(0, 0),           SoftExtended::FromBits(0x8000, 0),
          SoftExtended::FromBits(0x7FFF, uint64_t{1} << 63), SoftExtended::FromBits(0xFFFF, uint64_t{1} << 63),
          SoftExtended::FromBits(0x7FFF, 0xC000000000000000 | (random() >> 2)),
          SoftExtended::FromBits(0xFFFF, 0xC000000000000000), SoftExtended::FromBits(0, 1),
          SoftExtended::FromBits(0x7FFE, ~uint64_t{0}),  SoftExtended::FromBits(1, uint64_t{1} << 63),
          SoftExtended::FromBits(0x3FFF, uint64_t{1} << 63),
      };
      const SoftExtended other = Make({nb, static_cast<int>(random() % 0x7FFF), random()});
      const SoftExtended s = special[random() % 10];
      if (random() & 1) return {s, random() & 1 ? other : special[random() % 10]};
      return {other, s};
    }
  }
}

// A double of any kind: random bits, half of them near the tracer's magnitudes.
inline double Double(std::mt19937_64& random) {
  uint64_t bits = random();
  if (bits & 1) bits = (bits & 0x800FFFFFFFFFFFFF) | (uint64_t(1023 - 45 + random() % 56) << 52);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace operands
