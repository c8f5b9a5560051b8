// SPDX-License-Identifier: MIT
#include "field/trace_charges.h"

#include "field/trace_pixels.h"

void TakeTraceCharges(TraceCharges& charges) {
  charges.count = ChargeCount;
  for (int i = 0; i < ChargeCount; ++i) {
    charges.X[i] = ChargeTable.X[i + 1];
    charges.Y[i] = ChargeTable.Y[i + 1];
    charges.Q[i] = ChargeTable.Q[i + 1];
    charges.HitX[i] = 10 * ChargeTable.X[i + 1];
    charges.HitY[i] = 10 * ChargeTable.Y[i + 1];
  }
}

bool InChargeBox(const TraceCharges& charges, double nx, double ny) {
  const int32_t tx = Tenths(nx);
  const int32_t ty = Tenths(ny);
  for (int i = 0; i < charges.count; ++i) {
    if (tx == charges.HitX[i] && ty == charges.HitY[i]) return true;
  }
  return false;
}
