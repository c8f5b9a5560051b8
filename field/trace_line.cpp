#include "field/trace_line.h"

#include <cmath>

#include "field/trace_segments.h"
#include "platform/graphics.h"

Real6 StepLength;
bool TraceEndsOnExactReturn = true;

Real6 Distance(Real6 x1, Real6 y1, Real6 x2, Real6 y2) {
  const Extended dx = Extended(x2) - Extended(x1);
  const Extended dy = Extended(y2) - Extended(y1);
  return std::sqrt(dx * dx + dy * dy);
}

void TraceLine(Real6 x, Real6 y, TraceKind kind) {
  TraceCharges charges;
  TakeTraceCharges(charges);
  TraceSegments(charges, x, y, kind, StepLength, [](int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2); });
}
