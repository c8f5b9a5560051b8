// SPDX-License-Identifier: MIT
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

// One trace's progress from step to step, as TraceLine traces: the checks before
// each step and what a step's result does. TraceSegments walks one trace; the fan
// walks several side by side.
class TraceWalk {
 public:
  TraceWalk(Real6 start_x, Real6 start_y, TraceKind kind, ExactReturn exactReturn = ExactReturn::Ends)
      : kind_(kind),
        exactReturn_(exactReturn),
        x_(start_x.AsDouble()),
        y_(start_y.AsDouble()),
        startX_(PixelX(x_)),
        startY_(PixelY(y_)) {}

  // The point the next step starts from.
  double X() const { return x_; }
  double Y() const { return y_; }

  // The checks before a step: false when the trace has ended.
  bool WantsStep() {
    px_ = PixelX(x_);
    py_ = PixelY(y_);
    if (!(0 < px_ && px_ < 620 && 0 < py_ && py_ < 342)) return false;
    if (kind_ == FieldLine) {
      if (!first_) ++stepCount_;
      first_ = false;
      if (stepCount_ == FieldLineStepLimit) return false;
    }
    return true;
  }

  // A step made with its result and next point: hands the segment to
  // draw(x1, y1, x2, y2) and moves on; false when the trace has ended.
  template <typename Draw>
  bool Took(TraceStepResult result, double nx, double ny, Draw&& draw) {
    if (result != StepMade) return false;
    const int32_t qx = PixelX(nx);
    const int32_t qy = PixelY(ny);
    draw(px_, py_, qx, qy);
    x_ = nx;
    y_ = ny;
    if (kind_ == Equipotential) {
      if (stepCount_ < ClosureMinSteps) {
        ++stepCount_;
      } else {
        if (std::abs(startX_ - qx) < ClosureTolerance && std::abs(startY_ - qy) < ClosureTolerance) return false;
        if (exactReturn_ == ExactReturn::Ends) {
          // The exact return: from the moment the closure test runs, the next point
          // depends on the current point alone, so a point held twice repeats the
          // segments between for ever. Brent's cycle search keeps one point and
          // doubles the span it watches.
          if (holding_ && x_ == heldX_ && y_ == heldY_) return false;
          if (watched_ == span_) {
            holding_ = false;
            span_ *= 2;
            watched_ = 0;
          }
          if (!holding_) {
            heldX_ = x_;
            heldY_ = y_;
            holding_ = true;
          }
          ++watched_;
        }
      }
      if (++segments_ == EquipotentialStepLimit) return false;
    }
    return true;
  }

 private:
  TraceKind kind_;
  ExactReturn exactReturn_;
  double x_, y_;
  int32_t startX_, startY_;
  int32_t px_ = 0, py_ = 0;  // the pixel of the point, from the checks before the step
  int16_t stepCount_ = 0;
  bool first_ = true;
  long segments_ = 0;
  double heldX_ = 0.0, heldY_ = 0.0;
  bool holding_ = false;
  long span_ = 1;
  long watched_ = 0;
};

// Traces from (x, y) as TraceLine does, reading the step from h at every step and
// handing every segment to draw(x1, y1, x2, y2).
template <typename Draw>
void TraceSegments(const TraceCharges& charges, Real6 start_x, Real6 start_y, TraceKind kind, const Real6& h,
                   Draw&& draw, ExactReturn exactReturn = ExactReturn::Ends) {
  TraceWalk walk(start_x, start_y, kind, exactReturn);
  while (walk.WantsStep()) {
    double nx, ny;
    const TraceStepResult result = TraceStep(charges, walk.X(), walk.Y(), h.AsDouble(), kind, nx, ny);
    if (!walk.Took(result, nx, ny, draw)) return;
  }
}
