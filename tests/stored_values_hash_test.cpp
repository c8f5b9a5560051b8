// SPDX-License-Identifier: MIT
// Every stored value of many traces pinned by a hash: each step's next point (and
// what the step came to) along the fan's traces and along clicks of both kinds, on
// several arrangements. Finer than the draw-log hashes, which see pixels only; the
// same hashes in the x87 build, the software build and on other processors show
// that the arithmetic is the same bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "charges/charge_table.h"
#include "field/exact_step.h"
#include "field/trace_charges.h"
#include "field/trace_kind.h"
#include "field/trace_pixels.h"
#include "field/trace_step.h"
#include "numbers/bit_cast.h"
#include "numbers/real6.h"
#include "numbers/sine_cosine.h"

namespace {

// FNV-1a over 64-bit words.
struct Hash {
  uint64_t value = 0xcbf29ce484222325ULL;
  void Add(uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      value ^= (word >> (8 * i)) & 0xFF;
      value *= 0x100000001b3ULL;
    }
  }
};

struct Start {
  Real6 x, y, h;
  TraceKind kind;
};

// The fan's seeds of every charge, with the step signed as the fan signs it.
std::vector<Start> FanSeeds() {
  std::vector<Start> starts;
  const Real6 step = Extended(1) / 10;
  for (int j = 1; j <= ChargeCount; ++j) {
    const int a = std::abs(ChargeTable.Q[j]);
    const Real6 angleStep = Pi / Extended(2 * a);
    const Real6 h = ChargeTable.Q[j] > 0 ? -Extended(step) : Extended(step);
    const Extended column = ChargeTable.X[j], row = ChargeTable.Y[j];
    for (int k = 1; k <= 2 * a; ++k) {
      const Extended theta = Extended(angleStep) * k;
      const Extended c = Cosine(theta), s = Sine(theta);
      for (const int sx : {1, -1}) {
        for (const int sy : {1, -1}) starts.push_back({column + sx * c / 10, row + sy * s / 10, h, FieldLine});
      }
    }
  }
  return starts;
}

// Clicks at random pixels, both ways, of both kinds.
std::vector<Start> Clicks(std::mt19937_64& random, int count) {
  std::vector<Start> starts;
  for (int i = 0; i < count; ++i) {
    const Real6 x = Extended(static_cast<int>(1 + random() % 618)) / 20;
    const Real6 y = Extended(static_cast<int>(1 + random() % 340)) / 18;
    for (const Real6 h : {Real6(Extended(1) / 10), Real6(-Extended(1) / 10)}) starts.push_back({x, y, h, FieldLine});
    for (const Real6 h : {Real6(Extended(1) / 100), Real6(-Extended(1) / 100)}) {
      starts.push_back({x, y, h, Equipotential});
    }
  }
  return starts;
}

// Steps from each start while the point stays inside the drawing area, at most
// `steps` steps: the fast step's stored values into one hash, and the plain
// extended step's on every `exactEvery`-th step into another.
void Trace(const std::vector<Start>& starts, int steps, int exactEvery, Hash& fast, Hash& exact) {
  TraceCharges charges;
  TakeTraceCharges(charges);
  long n = 0;
  for (const Start& start : starts) {
    double x = start.x.AsDouble(), y = start.y.AsDouble();
    for (int step = 0; step < steps; ++step) {
      const int32_t px = PixelX(x), py = PixelY(y);
      if (!(0 < px && px < 620 && 0 < py && py < 342)) break;
      double nx, ny;
      const TraceStepResult result = TraceStep(charges, x, y, start.h.AsDouble(), start.kind, nx, ny);
      fast.Add(result);
      if (++n % exactEvery == 0) {

        Real6 ex, ey;
        const TraceStepResult plain = ExactTraceStep(charges, StoredValue(x), StoredValue(y), start.h, start.kind, ex, ey);
        exact.Add(plain);
        if (plain == StepMade || plain == StepIntoCharge) {
          exact.Add(BitCast<uint64_t>(ex.AsDouble()));
          exact.Add(BitCast<uint64_t>(ey.AsDouble()));
        }
      }
      if (result != StepMade && result != StepIntoCharge) break;
      fast.Add(BitCast<uint64_t>(nx));
      fast.Add(BitCast<uint64_t>(ny));
      if (result != StepMade) break;
      x = nx;
      y = ny;
    }
  }
}

void Arrange(std::initializer_list<std::array<int, 3>> charges) {
  ResetChargeTable();
  for (const auto& c : charges) AddCharge(c[0], c[1], c[2]);
}

// `count` charges of random strengths on random free nodes.
void RandomArrangement(std::mt19937_64& random, int count) {
  ResetChargeTable();
  while (ChargeCount < count) {
    // One draw a statement: the order of a call's arguments is the compiler's.
    const int strength = static_cast<int>(1 + random() % 4);
    const int q = (random() & 1) ? strength : -strength;
    const int column = static_cast<int>(1 + random() % 31);
    const int row = static_cast<int>(1 + random() % 18);
    AddCharge(column, row, q);
  }
}

struct Hashes {
  uint64_t fast, exact;
};

// The fan and clicks of the arrangement in the table.
Hashes HashOfArrangement(std::mt19937_64& random) {
  Hash fast, exact;
  Trace(FanSeeds(), 3000, 13, fast, exact);
  Trace(Clicks(random, 8), 20000, 13, fast, exact);
  return {fast.value, exact.value};
}

TEST(StoredValuesHash, SingleCharges) {
  std::mt19937_64 random(1);
  Hash all;
  for (const int q : {1, -2, 3, -4}) {
    Arrange({{16, 9, q}});
    const Hashes h = HashOfArrangement(random);
    all.Add(h.fast);
    all.Add(h.exact);
  }
  EXPECT_EQ(all.value, 0xfdb5dc6dd0d3960cULL);
}

TEST(StoredValuesHash, MixedArrangements) {
  std::mt19937_64 random(2);
  Hash all;
  Arrange({{8, 5, 2}, {14, 9, -3}, {22, 6, 1}, {18, 14, -1}, {26, 12, 4}, {10, 15, -2}});
  Hashes h = HashOfArrangement(random);
  all.Add(h.fast);
  all.Add(h.exact);
  for (int i = 0; i < 32; ++i) {
    RandomArrangement(random, 2 + i % 19);
    h = HashOfArrangement(random);
    all.Add(h.fast);
    all.Add(h.exact);
  }
  EXPECT_EQ(all.value, 0xecc286a49ff86772ULL);
}

TEST(StoredValuesHash, SymmetricArrangements) {
  // Fields that cancel on lines of symmetry: sums of 0 and ties of every kind.
  std::mt19937_64 random(3);
  Hash all;
  for (const auto& charges : {std::vector<std::array<int, 3>>{{10, 9, 2}, {22, 9, -2}},
                              std::vector<std::array<int, 3>>{{12, 6, 1}, {20, 6, 1}, {12, 12, 1}, {20, 12, 1}},
                              std::vector<std::array<int, 3>>{{16, 4, 3}, {16, 14, 3}, {11, 9, -3}, {21, 9, -3}}}) {
    ResetChargeTable();
    for (const auto& c : charges) AddCharge(c[0], c[1], c[2]);
    const Hashes h = HashOfArrangement(random);
    all.Add(h.fast);
    all.Add(h.exact);
  }
  EXPECT_EQ(all.value, 0xaca0881386db3ceeULL);
}

TEST(StoredValuesHash, HeaviestFan) {
  std::mt19937_64 random(4);
  ResetChargeTable();
  for (int row = 2; row <= 18; row += 4) {
    for (int column = 3; column <= 28; column += 5) AddCharge(column, row, 4);
  }
  const Hashes h = HashOfArrangement(random);
  EXPECT_EQ(h.fast, 0x1d808eb358b4d884ULL);
  EXPECT_EQ(h.exact, 0x1cc80a97e8111126ULL);
}

}  // namespace
