// SPDX-License-Identifier: MIT
#include "field/avx2_fma.h"

const bool HasAvx2AndFma = [] {
#if defined(__x86_64__)
  __builtin_cpu_init();  // before main, the processor's features may not be read yet
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
  return false;
#endif
}();
