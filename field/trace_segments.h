// The whole trace loop, with each segment handed to a sink. TraceLine draws through
// it; the fan's worker threads record through it; the benchmarks time it.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "field/trace_charges.h"
#include "field/trace_kind.h"
#include "field/trace_pixels.h"
#include "field/trace_step.h"
#include "numbers/real6.h"

// What an equipotential trace does when its point comes back exactly to a point it
// held before with its closure test running: the program ends it there (it would
// repeat the same segments up to the step limit); Traced, for tests only, goes on,
// to show that the picture is the same.
enum class ExactReturn : uint8_t { Ends, Traced };

// Traces from (x, y) as TraceLine does, reading the step from h at every step and
// handing every segment to draw(x1, y1, x2, y2).
template <typename Draw>
void TraceSegments(const TraceCharges& charges, Real6 start_x, Real6 start_y, TraceKind kind, const Real6& h,
                   Draw&& draw, ExactReturn exactReturn = ExactReturn::Ends) {
  int16_t stepCount = 0;
  double x = start_x.AsDouble();
  double y = start_y.AsDouble();
  const int32_t startX = PixelX(x);
  const int32_t startY = PixelY(y);
  long segments = 0;
  bool first = true;
  // The exact return: from the moment the closure test runs, the next point depends
  // on the current point alone, so a point held twice repeats the segments between
  // for ever. Brent's cycle search keeps one point and doubles the span it watches.
  double heldX = 0.0, heldY = 0.0;
  bool holding = false;
  long span = 1;
  long watched = 0;
  for (;;) {
    const int32_t px = PixelX(x);
    const int32_t py = PixelY(y);
    if (!(0 < px && px < 620 && 0 < py && py < 342)) return;
    if (kind == FieldLine) {
      if (!first) ++stepCount;
      first = false;
      if (stepCount == FieldLineStepLimit) return;
    }
    double nx, ny;
    if (TraceStep(charges, x, y, h.AsDouble(), kind, nx, ny) != StepMade) return;
    const int32_t qx = PixelX(nx);
    const int32_t qy = PixelY(ny);
    draw(px, py, qx, qy);
    x = nx;
    y = ny;
    if (kind == Equipotential) {
      if (stepCount < ClosureMinSteps) {
        ++stepCount;
      } else {
        if (std::abs(startX - qx) < ClosureTolerance && std::abs(startY - qy) < ClosureTolerance) return;
        if (exactReturn == ExactReturn::Ends) {
          if (holding && x == heldX && y == heldY) return;
          if (watched == span) {
            holding = false;
            span *= 2;
            watched = 0;
          }
          if (!holding) {
            heldX = x;
            heldY = y;
            holding = true;
          }
          ++watched;
        }
      }
      if (++segments == EquipotentialStepLimit) return;
    }
  }
}
