// SPDX-License-Identifier: MIT
#include "field/trace_charges.h"

// Shifts the table's 1-based entries into 0-based arrays and precomputes ten times each node
// position, so box tests compare integers.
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
