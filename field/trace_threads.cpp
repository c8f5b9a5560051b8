// SPDX-License-Identifier: MIT
#include "field/trace_threads.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

int TraceThreads = 0;

int TraceThreadCount() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;  // a build without threads
#endif
  if (TraceThreads > 0) return TraceThreads;
#ifdef __linux__
  cpu_set_t set;  // the cores this process may run on
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}
