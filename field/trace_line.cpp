// SPDX-License-Identifier: MIT
#include "field/trace_line.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>

#include "field/trace_segments.h"
#include "field/trace_threads.h"
#include "field/traced_path.h"
#include "platform/graphics.h"

Real6 StepLength;

Real6 Distance(Real6 x1, Real6 y1, Real6 x2, Real6 y2) {
  const Extended dx = Extended(x2) - Extended(x1);
  const Extended dy = Extended(y2) - Extended(y1);
  return Sqrt(dx * dx + dy * dy);
}

void TraceLine(Real6 x, Real6 y, TraceKind kind) {
  TraceCharges charges;
  TakeTraceCharges(charges);
  TraceSegments(charges, x, y, kind, StepLength, [](int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2); });
}

namespace {

// Thrown by the second trace's recording when its result is no longer wanted.
struct Abandoned {};

}  // namespace

void TraceBothWays(Real6 x, Real6 y, TraceKind kind) {
  TraceCharges charges;
  TakeTraceCharges(charges);
  const Real6 back = -Extended(StepLength);
  TracedPath path;
  std::exception_ptr failure;
  std::atomic<bool> stop{false};
  std::thread worker;
  if (TraceThreadCount() > 1) {
    try {
      worker = std::thread([&] {
        try {
          TraceSegments(charges, x, y, kind, back, [&](int x1, int y1, int x2, int y2) {
            if (stop.load(std::memory_order_relaxed)) throw Abandoned{};
            path.Add(x1, y1, x2, y2);
          });
        } catch (const Abandoned&) {
        } catch (...) {
          // Rethrown where the second trace would have failed, after its segments.
          failure = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: the second trace follows the first on this one.
    }
  }
  // Whatever ends the first trace early (the program ended from the window) ends
  // the second as well.
  struct JoinOnExit {
    std::thread& worker;
    std::atomic<bool>& stop;
    ~JoinOnExit() {
      if (!worker.joinable()) return;
      stop.store(true, std::memory_order_relaxed);
      worker.join();
    }
  } joinOnExit{worker, stop};

  TraceLine(x, y, kind);
  StepLength = back;
  if (worker.joinable()) {
    worker.join();
    path.Draw();
    if (failure) std::rethrow_exception(failure);
  } else {
    TraceLine(x, y, kind);
  }
  StepLength = -Extended(StepLength);
}
