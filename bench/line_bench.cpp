// SPDX-License-Identifier: MIT
// The drawing operations the tracer and the glyphs use most: Line for short
// segments and for long clipped ones, the charge disc, a title in the small font.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/backend.h"
#include "platform/text.h"

namespace {

// Times single drawing calls on headless graphics. Each benchmark calls StartGraphics first, so
// the state an earlier one left does not carry over, and prepares its input before the timed loop.
// The line benchmarks walk through 4096 prepared segments, which keeps random numbers and
// trigonometry out of the measured time. The screen is not cleared between iterations, so later
// calls draw over earlier ones.
void StartGraphics() {
  ResetHeadless();
  ResetGraphics();
  int16_t driver = VGA, mode = VGAMed;
  InitGraph(driver, mode, "");
}

struct Segment {
  int x1, y1, x2, y2;
};

// Starts lie up to spread pixels outside the 640 by 350 screen, and each end within reach of its
// start on both axes: with reach 2, a start at (10, 10) ends in 8..12 each way, possibly on
// itself. The fixed seed repeats the list from run to run.
std::vector<Segment> Segments(int reach, int spread, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> x(-spread, 639 + spread), y(-spread, 349 + spread), d(-reach, reach);
  std::vector<Segment> out(4096);
  for (Segment& s : out) {
    s.x1 = x(random);
    s.y1 = y(random);
    s.x2 = s.x1 + d(random);
    s.y2 = s.y1 + d(random);
  }
  return out;
}

// Tracer segments: 0.1 grid units are 2 pixels across and 1.8 down.
void BM_LineShortSegment(benchmark::State& state) {
  StartGraphics();
  const std::vector<Segment> segments = Segments(2, 0, 1);
  size_t i = 0;
  for (auto _ : state) {
    // The mask works because 4096 is a power of two: index 4095 is followed by 0.
    const Segment& s = segments[i++ & 4095];
    Line(s.x1, s.y1, s.x2, s.y2);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineShortSegment);

// The same segments joined into a slowly turning path, as a traced line is.
void BM_LineTracedPath(benchmark::State& state) {
  StartGraphics();
  std::vector<Segment> segments(4096);
  double x = 320, y = 175, angle = 0;
  for (Segment& s : segments) {
    angle += 0.01;
    const double nx = x + 2.0 * std::cos(angle), ny = y + 1.8 * std::sin(angle);
    // Only the drawn ends are rounded; x and y carry on unrounded, so errors do not add up and
    // each segment starts on the pixel where the last ended.
    s = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(std::lround(nx)),
         static_cast<int>(std::lround(ny))};
    x = nx;
    y = ny;
  }
  size_t i = 0;
  for (auto _ : state) {
    const Segment& s = segments[i++ & 4095];
    Line(s.x1, s.y1, s.x2, s.y2);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineTracedPath);

void BM_LineAcrossTheScreen(benchmark::State& state) {
  StartGraphics();
  const std::vector<Segment> segments = Segments(700, 0, 2);
  size_t i = 0;
  for (auto _ : state) {
    const Segment& s = segments[i++ & 4095];
    Line(s.x1, s.y1, s.x2, s.y2);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineAcrossTheScreen);

void BM_LineFarOffTheScreen(benchmark::State& state) {
  StartGraphics();
  // Ends reach about 200 million either way, which still fits a 32-bit int.
  const std::vector<Segment> segments = Segments(100000000, 100000000, 3);
  size_t i = 0;
  for (auto _ : state) {
    const Segment& s = segments[i++ & 4095];
    Line(s.x1, s.y1, s.x2, s.y2);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineFarOffTheScreen);

void BM_ChargeDisc(benchmark::State& state) {
  StartGraphics();
  SetFillStyle(SolidFill, 12);
  SetColor(12);
  // Radius 16 is the disc DrawCharge draws for strength 4.
  for (auto _ : state) PieSlice(320, 175, 0, 360, 16);
}
BENCHMARK(BM_ChargeDisc);

void BM_SmallFontTitle(benchmark::State& state) {
  StartGraphics();
  SetTextStyle(SmallFont, HorizDir, 6);
  SetTextJustify(CenterText, TopText);
  // "Эквипотенциальные линии" in code page 866.
  const std::string title = "\x9D\xAA\xA2\xA8\xAF\xAE\xE2\xA5\xAD\xE6\xA8\xA0\xAB\xEC\xAD\xEB\xA5 \xAB\xA8\xAD\xA8\xA8";
  for (auto _ : state) OutTextXY(320, 0, title);
}
BENCHMARK(BM_SmallFontTitle);

}  // namespace

BENCHMARK_MAIN();
