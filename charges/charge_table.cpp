// SPDX-License-Identifier: MIT
#include "charges/charge_table.h"

#include "platform/assertion.h"

// Keeps the charges packed in slots 1 to ChargeCount, so a returned 0 can mean not found or table
// full. AddCharge does not check whether the node is already taken.
ChargeTableRecord ChargeTable;
int16_t ChargeCount = 0;

int FindCharge(int column, int row) {
  for (int i = 1; i <= ChargeCount; ++i) {
    if (ChargeTable.X[i] == column && ChargeTable.Y[i] == row) return i;
  }
  return 0;
}

int AddCharge(int column, int row, int q) {
  if (ChargeCount >= MaxCharges) return 0;
  ++ChargeCount;
  ChargeTable.X[ChargeCount] = static_cast<int16_t>(column);
  ChargeTable.Y[ChargeCount] = static_cast<int16_t>(row);
  ChargeTable.Q[ChargeCount] = static_cast<int16_t>(q);
  return ChargeCount;
}

void RemoveCharge(int i) {
  FIELDLINES_ASSERT(i >= 1 && i <= ChargeCount);
  // Shifting down keeps the order of placing: removing slot 2 of 4 moves 3 to 2, then 4 to 3.
  for (int j = i + 1; j <= ChargeCount; ++j) {
    ChargeTable.X[j - 1] = ChargeTable.X[j];
    ChargeTable.Y[j - 1] = ChargeTable.Y[j];
    ChargeTable.Q[j - 1] = ChargeTable.Q[j];
  }
  --ChargeCount;
}

void ResetChargeTable() {
  ChargeTable = ChargeTableRecord{};
  ChargeCount = 0;
}
