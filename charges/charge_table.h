// SPDX-License-Identifier: MIT
// The placed charges, the grid they stand on, and the operations of the editor.
#pragma once

#include <cstdint>

constexpr int CellWidth = 20;
constexpr int CellHeight = 18;
constexpr int MinColumn = 2;
constexpr int MaxColumn = 30;
constexpr int MinRow = 2;
constexpr int MaxRow = 18;
constexpr int MaxCharges = 30;
constexpr int MaxStrength = 4;

// Entries 1..ChargeCount are in use; index 0 is never used.
struct ChargeTableRecord {
  int16_t X[MaxCharges + 1];  // node column
  int16_t Y[MaxCharges + 1];  // node row
  int16_t Q[MaxCharges + 1];  // strength, -4..4, never 0
};

extern ChargeTableRecord ChargeTable;
extern int16_t ChargeCount;

// The index of the charge on node (column, row), or 0.
int FindCharge(int column, int row);
// Appends a charge and returns its index, or 0 when the table is full.
int AddCharge(int column, int row, int q);
// Removes entry i (1..ChargeCount), moving the later entries one place down.
void RemoveCharge(int i);
// Empties the table, for tests.
void ResetChargeTable();
