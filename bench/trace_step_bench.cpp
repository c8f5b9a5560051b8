// SPDX-License-Identifier: MIT
// The cost of one tracer step, exact (every stored value rounded to 40 bits, extended
// intermediates) against a twin of the same loop in plain double without rounding.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/longest_click.h"
#include "charges/charge_table.h"
#include "field/exact_step.h"
#include "field/trace_segments.h"
#include "field/fan_lanes.h"
#include "field/table_step_avx2.h"
#include "field/trace_step.h"

namespace {

struct DoubleCharges {
  int count;
  double X[MaxCharges];
  double Y[MaxCharges];
  double Q[MaxCharges];
  int32_t HitX[MaxCharges];
  int32_t HitY[MaxCharges];
};

// The same step as TraceStep, in double, nothing rounded; a called function as the
// exact step is.
[[gnu::noinline]] TraceStepResult DoubleStep(const DoubleCharges& charges, double x, double y, double h,
                                  TraceKind kind, double& nx, double& ny) {
  double ex = 0.0;
  double ey = 0.0;
  for (int i = 0; i < charges.count; ++i) {
    const double toX = charges.X[i] - x;
    const double toY = charges.Y[i] - y;
    const double d = std::sqrt(toX * toX + toY * toY);
    const double c = d * d * d;
    if (c == 0.0) return StepOnNode;
    const double w = 1.0 / c;
    ex = ex + charges.Q[i] * toX * w;
    ey = ey + charges.Q[i] * toY * w;
  }
  const double m = std::sqrt(ex * ex + ey * ey);
  if (m == 0.0) return StepNoField;
  const double ux = ex / m;
  const double uy = ey / m;
  if (kind == FieldLine) {
    nx = x + h * ux;
    ny = y + h * uy;
    const int32_t tx = static_cast<int32_t>(std::lrint(nx * 10.0));
    const int32_t ty = static_cast<int32_t>(std::lrint(ny * 10.0));
    for (int i = 0; i < charges.count; ++i) {
      if (tx == charges.HitX[i] && ty == charges.HitY[i]) return StepIntoCharge;
    }
  } else {
    nx = x + h * uy;
    ny = y + h * -ux;
  }
  return StepMade;
}

struct Arrangement {
  TraceCharges exact;
  DoubleCharges plain;
  std::vector<Real6> px, py;  // points at which steps are made
};

// n charges on distinct random nodes with random strengths, and 4096 random points.
Arrangement MakeArrangement(int n) {
  std::mt19937 random(1000 + n);
  ResetChargeTable();
  while (ChargeCount < n) {
    const int c = MinColumn + static_cast<int>(random() % (MaxColumn - MinColumn + 1));
    const int r = MinRow + static_cast<int>(random() % (MaxRow - MinRow + 1));
    int q = 1 + static_cast<int>(random() % MaxStrength);
    if (random() & 1) q = -q;
    if (n == 1) q = 1;
    if (FindCharge(c, r) == 0) AddCharge(c, r, q);
  }
  Arrangement a;
  TakeTraceCharges(a.exact);
  a.plain.count = n;
  for (int i = 0; i < n; ++i) {
    a.plain.X[i] = a.exact.X[i];
    a.plain.Y[i] = a.exact.Y[i];
    a.plain.Q[i] = a.exact.Q[i];
    a.plain.HitX[i] = a.exact.HitX[i];
    a.plain.HitY[i] = a.exact.HitY[i];
  }
  for (int k = 0; k < 4096; ++k) {
    a.px.push_back(Real6(Extended(1 + random() % 618) / 20));
    a.py.push_back(Real6(Extended(1 + random() % 340) / 18));
  }
  return a;
}

void BM_ExactStep(benchmark::State& state) {
  const Arrangement a = MakeArrangement(static_cast<int>(state.range(0)));
  const TraceKind kind = static_cast<TraceKind>(state.range(1));
  const Real6 h = kind == FieldLine ? Real6(0.1L) : Real6(0.01L);
  size_t k = 0;
  for (auto _ : state) {
    double nx, ny;
    benchmark::DoNotOptimize(TraceStep(a.exact, a.px[k].AsDouble(), a.py[k].AsDouble(), h.AsDouble(), kind, nx, ny));
    benchmark::DoNotOptimize(nx);
    benchmark::DoNotOptimize(ny);
    k = (k + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainExactStep(benchmark::State& state) {
  const Arrangement a = MakeArrangement(static_cast<int>(state.range(0)));
  const TraceKind kind = static_cast<TraceKind>(state.range(1));
  const Real6 h = kind == FieldLine ? Real6(0.1L) : Real6(0.01L);
  size_t k = 0;
  for (auto _ : state) {
    Real6 nx, ny;
    benchmark::DoNotOptimize(ExactTraceStep(a.exact, a.px[k], a.py[k], h, kind, nx, ny));
    benchmark::DoNotOptimize(nx);
    benchmark::DoNotOptimize(ny);
    k = (k + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DoubleStep(benchmark::State& state) {
  const Arrangement a = MakeArrangement(static_cast<int>(state.range(0)));
  const TraceKind kind = static_cast<TraceKind>(state.range(1));
  const double h = kind == FieldLine ? 0.1 : 0.01;
  size_t k = 0;
  for (auto _ : state) {
    double nx = 0, ny = 0;
    benchmark::DoNotOptimize(DoubleStep(a.plain, a.px[k].AsDouble(), a.py[k].AsDouble(), h, kind, nx, ny));
    benchmark::DoNotOptimize(nx);
    benchmark::DoNotOptimize(ny);
    k = (k + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
}

// FanLanes() field-line steps at once (4 with AVX2, else 2), each from its own point;
// the time is per trace step.
void BM_LanesStep(benchmark::State& state) {
  const Arrangement a = MakeArrangement(static_cast<int>(state.range(0)));
  FanLaneWidth = static_cast<int>(state.range(1));
  const int lanes = FanLanes();
  std::vector<double> xs, ys;
  for (size_t k = 0; k < a.px.size(); ++k) {
    xs.push_back(a.px[k].AsDouble());
    ys.push_back(a.py[k].AsDouble());
  }
  const double h[4] = {0.1, 0.1, 0.1, 0.1};
  size_t k = 0;
  for (auto _ : state) {
    double nx[4], ny[4];
    benchmark::DoNotOptimize(StepFanLanes(a.exact, FieldLine, &xs[k], &ys[k], h, nx, ny).scalar);
    benchmark::DoNotOptimize(nx);
    benchmark::DoNotOptimize(ny);
    k = (k + 4) & 4095;
  }
  state.SetItemsProcessed(state.iterations() * lanes);
  FanLaneWidth = 0;
}

// The steps of the longest click (bench/click_timing.py): its 24 charges, each step
// from the point the step before reached, as a trace goes (the time is a step's
// latency, not its throughput); back to the clicked point where a trace would end.
// form:0 is TraceStep, form:1 the two-lane step (the one without AVX2).
void BM_ClickTrace(benchmark::State& state) {
  PlaceLongestClickCharges();
  TraceCharges charges;
  TakeTraceCharges(charges);
  const Real6 startX = Extended(LongestClickX) / CellWidth, startY = Extended(LongestClickY) / CellHeight;
  const double h = Real6(Extended(1) / 100).AsDouble() * (state.range(0) == 0 ? 1.0 : -1.0);
  double x = startX.AsDouble(), y = startY.AsDouble();
  for (auto _ : state) {
    double nx, ny;
    const TraceStepResult result = state.range(1) == 0
                                       ? TraceStep(charges, x, y, h, Equipotential, nx, ny)
                                       : fast_step::TableStep(charges, x, y, h, Equipotential, nx, ny);
    if (result == StepMade && 0 < PixelX(nx) && PixelX(nx) < 620 && 0 < PixelY(ny) && PixelY(ny) < 342) [[likely]] {
      x = nx;
      y = ny;
    } else {
      x = startX.AsDouble();
      y = startY.AsDouble();
    }
  }
  benchmark::DoNotOptimize(x);
  state.SetItemsProcessed(state.iterations());
}

void StepCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"charges", "kind"});
  for (int kind : {1, 2})
    for (int n : {1, 10, 24, 30}) b->Args({n, kind});
}

BENCHMARK(BM_ExactStep)->Apply(StepCases);
BENCHMARK(BM_PlainExactStep)->Apply(StepCases);
BENCHMARK(BM_DoubleStep)->Apply(StepCases);
BENCHMARK(BM_ClickTrace)->ArgNames({"back", "form"})->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(BM_LanesStep)->ArgNames({"charges", "lanes"})->ArgsProduct({{1, 10, 30}, {2, 4}});

}  // namespace
