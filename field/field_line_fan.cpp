#include "field/field_line_fan.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "charges/charge_glyph.h"
#include "charges/charge_table.h"
#include "field/trace_line.h"
#include "field/trace_segments.h"
#include "field/trace_threads.h"
#include "field/traced_path.h"
#include "numbers/sine_cosine.h"
#include "platform/graphics.h"
#include "platform/mouse.h"

namespace {

// One trace of the fan: its seed and the step it runs with.
struct FanTrace {
  Real6 x;
  Real6 y;
  Real6 h;
};

// Walks the seeds of every charge in table order, changing StepLength around each
// charge as the fan does, and hands each seed to trace(x, y) with StepLength set.
template <typename Trace>
void ForEachSeed(Trace&& trace) {
  for (int j = 1; j <= ChargeCount; ++j) {
    const int a = std::abs(ChargeTable.Q[j]);
    const Real6 angleStep = Pi / Extended(2 * a);
    if (ChargeTable.Q[j] > 0) StepLength = -Extended(StepLength);
    const Extended column = ChargeTable.X[j];
    const Extended row = ChargeTable.Y[j];
    for (int k = 1; k <= 2 * a; ++k) {
      const Extended theta = Extended(angleStep) * k;
      const Extended c = Cosine(theta);
      const Extended s = Sine(theta);
      trace(Real6(column + c / 10), Real6(row + s / 10));
      trace(Real6(column - c / 10), Real6(row + s / 10));
      trace(Real6(column + c / 10), Real6(row - s / 10));
      trace(Real6(column - c / 10), Real6(row - s / 10));
    }
    if (Extended(StepLength) < 0) StepLength = -Extended(StepLength);
  }
}

// The traces computed ahead by worker threads and drawn in order by the caller.
// A trace depends only on the charges and its own step, so computing it elsewhere
// changes nothing; the Line calls are made here, in the order of the traces.
struct FanWork {
  const TraceCharges* charges;
  const std::vector<FanTrace>* traces;
  std::vector<TracedPath> paths;
  std::vector<std::exception_ptr> failures;
  std::vector<char> done;
  size_t next = 0;    // the first trace nobody has taken
  size_t drawn = 0;   // the traces drawn so far
  size_t window = 0;  // how far beyond the drawn traces a trace may be taken
  bool stop = false;
  bool drawerWaiting = false;
  std::mutex mutex;
  std::condition_variable room;   // workers wait here for a trace to take
  std::condition_variable ready;  // the caller waits here for the trace it draws next
};

// Computes trace i into its path (called without the lock).
void ComputeTrace(FanWork& work, size_t i) {
  const FanTrace& trace = (*work.traces)[i];
  TracedPath path;
  try {
    TraceSegments(*work.charges, trace.x, trace.y, FieldLine, trace.h,
                  [&](int x1, int y1, int x2, int y2) { path.Add(x1, y1, x2, y2); });
  } catch (...) {
    // A field line stays 0.05 units from every node, so no stored value can
    // overflow; should it happen, the error comes where the trace would have.
    work.failures[i] = std::current_exception();
  }
  work.paths[i] = std::move(path);
}

// Whether the next trace may be taken; the lock is held.
bool CanTake(const FanWork& work) {
  return !work.stop && work.next < work.traces->size() && work.next < work.drawn + work.window;
}

// Records trace i as computed; the lock is held.
void Finish(FanWork& work, size_t i) {
  work.done[i] = 1;
  if (work.drawerWaiting && i == work.drawn) work.ready.notify_one();
}

void Worker(FanWork& work) {
  std::unique_lock lock(work.mutex);
  for (;;) {
    while (!CanTake(work)) {
      if (work.stop || work.next >= work.traces->size()) return;
      work.room.wait(lock);
    }
    const size_t i = work.next++;
    lock.unlock();
    ComputeTrace(work, i);
    lock.lock();
    Finish(work, i);
  }
}

void DrawTracesInParallel(const TraceCharges& charges, const std::vector<FanTrace>& traces, int threads) {
  FanWork work;
  work.charges = &charges;
  work.traces = &traces;
  work.paths.resize(traces.size());
  work.failures.resize(traces.size());
  work.done.assign(traces.size(), 0);
  work.window = 8 * static_cast<size_t>(threads);
  // With one worker the caller computes too; with more it only draws, so that a
  // long trace of its own never holds up the drawing.
  const bool callerComputes = threads <= 2;
  std::vector<std::thread> workers;
  struct JoinOnExit {
    FanWork& work;
    std::vector<std::thread>& workers;
    ~JoinOnExit() {
      {
        std::lock_guard lock(work.mutex);
        work.stop = true;
      }
      work.room.notify_all();
      for (std::thread& t : workers) t.join();
    }
  } joinOnExit{work, workers};
  for (int t = 1; t < threads; ++t) workers.emplace_back(Worker, std::ref(work));

  for (size_t i = 0; i < traces.size(); ++i) {
    {
      std::unique_lock lock(work.mutex);
      while (!work.done[i]) {
        // The trace drawn next is computed here when nobody has taken it yet.
        if (CanTake(work) && (callerComputes || work.next == i)) {
          const size_t j = work.next++;
          lock.unlock();
          ComputeTrace(work, j);
          lock.lock();
          Finish(work, j);
        } else {
          work.drawerWaiting = true;
          work.ready.wait(lock);
          work.drawerWaiting = false;
        }
      }
    }
    work.paths[i].Draw();
    work.paths[i] = TracedPath();
    if (work.failures[i]) std::rethrow_exception(work.failures[i]);
    {
      std::lock_guard lock(work.mutex);
      work.drawn = i + 1;
    }
    work.room.notify_one();  // one more trace fits into the window
  }
}

}  // namespace

void DrawFieldLineFan() {
  MouseHide();
  const int threads = TraceThreadCount();
  if (threads <= 1) {
    ForEachSeed([](Real6 x, Real6 y) { TraceLine(x, y, FieldLine); });
  } else {
    std::vector<FanTrace> traces;
    ForEachSeed([&](Real6 x, Real6 y) { traces.push_back({x, y, StepLength}); });
    TraceCharges charges;
    TakeTraceCharges(charges);
    DrawTracesInParallel(charges, traces, std::min<int>(threads, static_cast<int>(traces.size())));
  }
  DrawAllCharges();
  WaitForRelease();
  MouseShow();
}
