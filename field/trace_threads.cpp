#include "field/trace_threads.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int TraceThreads = 0;

int TraceThreadCount() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;  // a build without threads
#endif
  if (TraceThreads > 0) return TraceThreads;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}
