// SPDX-License-Identifier: MIT
// x × 2^n in the extended arithmetic of the build, for building test values.
#pragma once

#include "numbers/extended.h"

// Exact while the result is a normal number and |n| < 16383.
inline Extended TimesPowerOfTwo(Extended x, int n) {
  return x * FromBits({static_cast<uint16_t>(16383 + n), uint64_t{1} << 63});
}
