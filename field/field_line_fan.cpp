// SPDX-License-Identifier: MIT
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
#include "field/fan_lanes.h"
#include "field/trace_line.h"
#include "field/trace_segments.h"
#include "field/trace_threads.h"
#include "field/traced_path.h"
#include "numbers/sine_cosine.h"
#include "platform/graphics.h"
#include "platform/mouse.h"

namespace {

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

// The traces computed ahead, several at once, by worker threads and by the caller,
// and drawn in order by the caller. A trace depends only on the charges and its own
// step, so computing it elsewhere changes nothing; the Line calls are made here, in
// the order of the traces.
struct FanWork final : FanTraceSource {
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

  // Whether the next trace may be taken; the lock is held.
  bool CanTake() const { return !stop && next < traces->size() && next < drawn + window; }
  bool Take(size_t& trace) override {
    std::lock_guard lock(mutex);
    if (!CanTake()) return false;
    trace = next++;
    return true;
  }
  void Done(size_t trace) override {
    std::lock_guard lock(mutex);
    done[trace] = 1;
    if (drawerWaiting && trace == drawn) ready.notify_one();
  }
  // Computes traces while there are any to take (called without the lock).
  void Compute() { TraceFanInLanes(*charges, traces->data(), paths.data(), failures.data(), *this); }
};

// Draws the traces that are done, in order, from the first not drawn; called by the
// caller without the lock. A field line stays 0.05 units from every node, so no
// stored value can overflow; should it happen, the error comes where the trace
// would have.
void DrawDone(FanWork& work) {
  for (;;) {
    size_t i;
    {
      std::lock_guard lock(work.mutex);
      i = work.drawn;
      if (i == work.traces->size() || !work.done[i]) return;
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

// The caller's share of the computing: it draws what is done between the steps of
// its lanes, so the drawing goes on as the traces come and its lanes stay full.
struct CallerShare final : FanTraceSource {
  FanWork& work;
  explicit CallerShare(FanWork& w) : work(w) {}
  bool Take(size_t& trace) override { return work.Take(trace); }
  void Done(size_t trace) override { work.Done(trace); }
  void Between() override { DrawDone(work); }
};

// Hands out one trace, already taken.
struct OneTrace final : FanTraceSource {
  size_t trace;
  FanWork& work;
  bool taken = false;
  OneTrace(size_t i, FanWork& w) : trace(i), work(w) {}
  bool Take(size_t& i) override {
    if (taken) return false;
    taken = true;
    i = trace;
    return true;
  }
  void Done(size_t i) override { work.Done(i); }
};

void Worker(FanWork& work) {
  for (;;) {
    {
      std::unique_lock lock(work.mutex);
      while (!work.CanTake()) {
        if (work.stop || work.next >= work.traces->size()) return;
        work.room.wait(lock);
      }
    }
    work.Compute();
  }
}

void DrawTraces(const TraceCharges& charges, const std::vector<FanTrace>& traces, int threads) {
  FanWork work;
  work.charges = &charges;
  work.traces = &traces;
  work.paths.resize(traces.size());
  work.failures.resize(traces.size());
  work.done.assign(traces.size(), 0);
  // Room for every lane of every thread to keep taking traces while the drawing
  // catches up.
  work.window = 64 * static_cast<size_t>(threads);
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

  CallerShare share(work);
  for (;;) {
    DrawDone(work);
    std::unique_lock lock(work.mutex);
    const size_t i = work.drawn;
    if (i == traces.size()) return;
    if (work.done[i]) continue;
    if (callerComputes && work.CanTake()) {
      lock.unlock();
      // Alone, the caller computes as far as the window goes and then draws; beside
      // a worker it draws between its steps.
      if (threads == 1) {
        work.Compute();
      } else {
        TraceFanInLanes(charges, traces.data(), work.paths.data(), work.failures.data(), share);
      }
    } else if (work.next == i && work.CanTake()) {
      // The trace drawn next is computed here when nobody has taken it yet.
      OneTrace one(work.next++, work);
      lock.unlock();
      TraceFanInLanes(charges, traces.data(), work.paths.data(), work.failures.data(), one);
    } else {
      work.drawerWaiting = true;
      work.ready.wait(lock);
      work.drawerWaiting = false;
    }
  }
}

}  // namespace

std::vector<FanTrace> FanTraces() {
  std::vector<FanTrace> traces;
  ForEachSeed([&](Real6 x, Real6 y) { traces.push_back({x, y, StepLength}); });
  return traces;
}

void DrawFieldLineFan() {
  MouseHide();
  const int threads = TraceThreadCount();
  if (threads <= 1 && FanLanes() == 1) {
    ForEachSeed([](Real6 x, Real6 y) { TraceLine(x, y, FieldLine); });
  } else {
    const std::vector<FanTrace> traces = FanTraces();
    TraceCharges charges;
    TakeTraceCharges(charges);
    DrawTraces(charges, traces, std::max(1, std::min<int>(threads, static_cast<int>(traces.size()))));
  }
  DrawAllCharges();
  WaitForRelease();
  MouseShow();
}
