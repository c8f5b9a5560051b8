// SPDX-License-Identifier: MIT
#include "charges/charge_glyph.h"

#include <cstdlib>

#include "charges/charge_table.h"
#include "platform/graphics.h"

void DrawCharge(int column, int row, int q) {
  // Negative charges light blue, positive light red; the disc grows 4 pixels a unit.
  const int k = q < 0 ? 9 : 12;
  SetColor(k);
  SetFillStyle(SolidFill, k);
  const int px = CellWidth * column;
  const int py = CellHeight * row;
  PieSlice(px, py, 0, 360, 4 * std::abs(q));

  // A white plus or minus whose arms reach half way to the rim. For a negative
  // charge d is negative and the stroke runs right to left over the same pixels.
  SetColor(15);
  const int d = 2 * q;
  if (d > 0) Line(px, py - d, px, py + d);
  Line(px - d, py, px + d, py);
}

void DrawAllCharges() {
  for (int i = 1; i <= ChargeCount; ++i) DrawCharge(ChargeTable.X[i], ChargeTable.Y[i], ChargeTable.Q[i]);
}
