// The heaviest field-line fan: 30 charges of +4 on columns 3, 8, ..., 28 and rows
// 2, 6, ..., 18, headless with the call log off, from the call of DrawFieldLineFan
// to its return.
#include <benchmark/benchmark.h>

#include <string>

#include "charges/charge_table.h"
#include "field/field_line_fan.h"
#include "field/trace_line.h"
#include "field/trace_threads.h"
#include "platform/call_log.h"
#include "platform/graphics.h"
#include "platform/headless/backend.h"
#include "platform/mouse.h"

namespace {

void HeaviestArrangement() {
  ResetChargeTable();
  for (int row = 2; row <= 18; row += 4) {
    for (int column = 3; column <= 28; column += 5) AddCharge(column, row, 4);
  }
}

// Arg: the threads that compute the traces (0: every usable core).
void BM_HeaviestFan(benchmark::State& state) {
  ResetHeadless();
  ResetMouse();
  CallLogStop();
  ResetGraphics();
  int16_t driver = VGA, mode = VGAMed;
  InitGraph(driver, mode, "");
  HeaviestArrangement();
  TraceThreads = static_cast<int>(state.range(0));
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
}

BENCHMARK(BM_HeaviestFan)->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
