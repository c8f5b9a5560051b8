// SPDX-License-Identifier: MIT
// V = sum of q / r and E = sum of q r^ / r^2 over the charge table, in grid units.
#include "field/field_readout.h"

#include <cmath>
#include <numbers>

#include "charges/charge_table.h"

FieldReadout FieldReadoutAt(int x, int y) {
  FieldReadout r;
  r.x = x;
  r.y = y;
  r.gx = x / 20.0;
  r.gy = y / 18.0;
  // The node a press of the editor would pick there.
  const int column = (x - 5) / 20 + 1, row = (y - 5) / 18 + 1;
  if (column >= MinColumn && column <= MaxColumn && row >= MinRow && row <= MaxRow) {
    r.node = true;
    r.column = column;
    r.row = row;
    const int i = FindCharge(static_cast<int16_t>(column), static_cast<int16_t>(row));
    r.charge = i == 0 ? 0 : ChargeTable.Q[i];
  }
  double ex = 0, ey = 0;
  for (int i = 1; i <= ChargeCount; ++i) {
    const double dx = r.gx - ChargeTable.X[i], dy = r.gy - ChargeTable.Y[i];
    const double d2 = dx * dx + dy * dy;
    if (d2 == 0) {
      r.onCharge = true;
      continue;
    }
    const double d = std::sqrt(d2);
    const double q = ChargeTable.Q[i];
    r.potential += q / d;
    ex += q * dx / (d2 * d);
    ey += q * dy / (d2 * d);
  }
  r.strength = std::hypot(ex, ey);
  // Screen y grows downwards; the angle is read with y up, as on paper.
  double degrees = std::atan2(-ey, ex) * 180.0 / std::numbers::pi;
  if (degrees < 0) degrees += 360.0;
  r.angle = r.strength > 0 ? degrees : 0.0;
  return r;
}
