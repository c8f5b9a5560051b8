// SPDX-License-Identifier: MIT
// The heaviest field-line fan: 30 charges of +4 on columns 3, 8, ..., 28 and rows
// 2, 6, ..., 18, headless with the call log off, from the call of DrawFieldLineFan
// to its return.
#include <benchmark/benchmark.h>

#include <exception>
#include <string>
#include <vector>

#include "charges/charge_table.h"
#include "field/fan_lanes.h"
#include "field/field_line_fan.h"
#include "field/trace_charges.h"
#include "field/trace_line.h"
#include "field/trace_threads.h"
#include "field/traced_path.h"
#include "platform/call_log.h"
#include "platform/graphics.h"
#include "platform/headless/backend.h"
#include "platform/mouse.h"
#include "platform/picture_record.h"
#include "platform/vector_picture.h"

namespace {

void HeaviestArrangement() {
  ResetChargeTable();
  for (int row = 2; row <= 18; row += 4) {
    for (int column = 3; column <= 28; column += 5) AddCharge(column, row, 4);
  }
}

// Headless graphics started with the call log off and the heaviest arrangement
// placed.
void StartWithHeaviestArrangement() {
  ResetHeadless();
  ResetMouse();
  CallLogStop();
  ResetGraphics();
  int16_t driver = VGA, mode = VGAMed;
  InitGraph(driver, mode, "");
  HeaviestArrangement();
}

// Args: the threads that compute the traces (0: every usable core), and the traces
// computed at once on each (0: the widest the processor has, 4 with AVX2, 2, or 1).
void BM_HeaviestFan(benchmark::State& state) {
  StartWithHeaviestArrangement();
  TraceThreads = static_cast<int>(state.range(0));
  FanLaneWidth = static_cast<int>(state.range(1));
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    ClearDevice();
    HeadlessLoadScript("mouse 100 100 0\n", "bench", error);  // the release the fan waits for
    StepLength = 0.1L;
    state.ResumeTiming();
    DrawFieldLineFan();
  }
  TraceThreads = 0;
  FanLaneWidth = 0;
}

void FanCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"threads", "lanes"});
  for (int lanes : {1, 2, 0})
    for (int threads : {1, 2, 4, 8, 0}) b->Args({threads, lanes});
}

BENCHMARK(BM_HeaviestFan)->Apply(FanCases)->Unit(benchmark::kMillisecond)->UseRealTime();

// Hands out every trace once, in order.
struct EveryTrace final : FanTraceSource {
  size_t count = 0, next = 0;
  bool Take(size_t& trace) override {
    if (next == count) return false;
    trace = next++;
    return true;
  }
  void Done(size_t) override {}
};

// The floor of the fan on any number of cores: its paths, computed once beforehand,
// drawn alone (the fan's Line calls, in order).
void BM_HeaviestFanLinesAlone(benchmark::State& state) {
  StartWithHeaviestArrangement();
  StepLength = 0.1L;
  const std::vector<FanTrace> traces = FanTraces();
  TraceCharges charges;
  TakeTraceCharges(charges);
  std::vector<TracedPath> paths(traces.size());
  std::vector<std::exception_ptr> failures(traces.size());
  EveryTrace source;
  source.count = traces.size();
  TraceFanInLanes(charges, traces.data(), paths.data(), failures.data(), source);
  size_t segments = 0;
  for (const TracedPath& path : paths) segments += path.Segments();
  for (auto _ : state) {
    state.PauseTiming();
    ClearDevice();
    state.ResumeTiming();
    for (const TracedPath& path : paths) path.Draw();
  }
  state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_HeaviestFanLinesAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same fan on one thread with the picture recorded as primitives, as the window
// always does (for the vector drawing of a save).
void BM_HeaviestFanRecorded(benchmark::State& state) {
  PictureRecordStart();
  BM_HeaviestFan(state);
  PictureRecordStop();
}
BENCHMARK(BM_HeaviestFanRecorded)->ArgName("threads")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The recorded heaviest fan written as a vector drawing (Arg 0: SVG, 1: PDF).
void BM_HeaviestFanDrawing(benchmark::State& state) {
  PictureRecordStart();
  StartWithHeaviestArrangement();
  TraceThreads = 0;
  std::string error;
  HeadlessLoadScript("mouse 100 100 0\n", "bench", error);
  StepLength = 0.1L;
  DrawFieldLineFan();
  const VectorFormat format = state.range(0) == 0 ? VectorFormat::Svg : VectorFormat::Pdf;
  const std::string path = format == VectorFormat::Svg ? "/tmp/fan_bench.svg" : "/tmp/fan_bench.pdf";
  for (auto _ : state) {
    if (!WriteVectorPicture(path, format, true, error)) state.SkipWithError(error.c_str());
  }
  PictureRecordStop();
}
BENCHMARK(BM_HeaviestFanDrawing)->ArgName("pdf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
