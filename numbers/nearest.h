// SPDX-License-Identifier: MIT
// nearest(v): how a real becomes a pixel or another integer coordinate.
#pragma once

#include <cmath>
#include <cstdint>

#include "numbers/extended.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

// v rounded to the nearest integer, halves to the even neighbour, as a signed 32-bit
// integer: the low 32 bits of the 64-bit result, which is INT64_MIN when v does not
// fit (as x86's conversions give it).
inline int32_t Nearest(double v) {
#if defined(__x86_64__)
  return static_cast<int32_t>(_mm_cvtsd_si64(_mm_set_sd(v)));  // the SSE rounding mode, never changed
#else
  if (!(std::fabs(v) < 0x1p63)) return static_cast<int32_t>(INT64_MIN);
  return static_cast<int32_t>(static_cast<int64_t>(std::nearbyint(v)));  // the default rounding mode
#endif
}
inline int32_t Nearest(Extended v) { return static_cast<int32_t>(RoundToInteger(v)); }
