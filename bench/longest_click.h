// SPDX-License-Identifier: MIT
// The longest click, as click_timing.py makes it: 24 charges and a clicked pixel
// whose equipotential line runs to the step limit both ways.
#pragma once

#include "charges/charge_table.h"

// Column, row, strength.
constexpr int LongestClickCharges[24][3] = {
    {12, 9, 3},  {14, 9, 3},  {10, 7, -1},  {13, 12, 1}, {5, 3, 1},    {15, 13, 1}, {17, 10, 1}, {27, 4, -1},
    {2, 12, 1},  {17, 7, -1}, {29, 13, 1},  {24, 17, -2}, {27, 12, 1}, {26, 13, -2}, {25, 3, 2}, {18, 16, 1},
    {27, 7, -4}, {30, 10, 4}, {23, 11, -1}, {2, 14, -1}, {2, 16, 1},   {25, 12, 1}, {28, 7, 1},  {29, 2, -4}};
// The clicked pixel.
constexpr int LongestClickX = 79, LongestClickY = 91;

// The charge table holding the click's charges alone.
inline void PlaceLongestClickCharges() {
  ResetChargeTable();
  for (const auto& c : LongestClickCharges) AddCharge(c[0], c[1], c[2]);
}
