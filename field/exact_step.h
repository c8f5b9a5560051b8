// SPDX-License-Identifier: MIT
// The tracer's step in its plain form: extended arithmetic, every store rounded.
#pragma once

#include <cmath>

#include "field/trace_charges.h"
#include "field/trace_kind.h"
#include "field/trace_pixels.h"
#include "numbers/real6.h"

// The field at (x, y), the direction of the kind and the next point (nx, ny) with
// step h; for field lines also the test whether the next point lies in a charge's
// box. This is the plain form: extended arithmetic, every store rounded.
inline TraceStepResult ExactTraceStep(const TraceCharges& charges, Real6 x, Real6 y, Real6 h,
                                      TraceKind kind, Real6& nx, Real6& ny) {
  Real6 ex = Extended(0);
  Real6 ey = Extended(0);
  for (int i = 0; i < charges.count; ++i) {
    const Extended toX = Extended(charges.X[i]) - Extended(x);
    const Extended toY = Extended(charges.Y[i]) - Extended(y);
    const Real6 d = Sqrt(toX * toX + toY * toY);
    const Real6 c = Extended(d) * Extended(d) * Extended(d);
    if (c.AsDouble() == 0.0) return StepOnNode;
    const Real6 w = Extended(1) / Extended(c);
    ex = Extended(ex) + Extended(charges.Q[i]) * toX * Extended(w);
    ey = Extended(ey) + Extended(charges.Q[i]) * toY * Extended(w);
  }
  const Real6 m = Sqrt(Extended(ex) * Extended(ex) + Extended(ey) * Extended(ey));
  // Where the fields cancel exactly the step has no direction: the trace ends.
  if (m.AsDouble() == 0.0) return StepNoField;
  const Real6 ux = Extended(ex) / Extended(m);
  const Real6 uy = Extended(ey) / Extended(m);
  if (kind == FieldLine) {
    nx = Extended(x) + Extended(h) * Extended(ux);
    ny = Extended(y) + Extended(h) * Extended(uy);
    if (InChargeBox(charges, nx.AsDouble(), ny.AsDouble())) return StepIntoCharge;
  } else {
    nx = Extended(x) + Extended(h) * Extended(uy);
    ny = Extended(y) + Extended(h) * -Extended(ux);
  }
  return StepMade;
}

// A stored value held in a double: storing it again changes nothing.
inline Real6 StoredValue(double v) { return Real6(Extended(v)); }

// ExactTraceStep on stored values held as doubles: where the fast step gives up.
inline TraceStepResult ExactTraceStepOfDoubles(const TraceCharges& charges, double x, double y, double h,
                                               TraceKind kind, double& nx, double& ny) {
  Real6 rx, ry;
  const TraceStepResult result =
      ExactTraceStep(charges, StoredValue(x), StoredValue(y), StoredValue(h), kind, rx, ry);
  nx = rx.AsDouble();
  ny = ry.AsDouble();
  return result;
}
