// SPDX-License-Identifier: MIT
// The charge editor: every press on a node moves its charge one step along -4..+4.
#include "charges/editor.h"

#include "charges/charge_glyph.h"
#include "charges/charge_table.h"
#include "platform/graphics.h"
#include "platform/hint.h"
#include "platform/mouse.h"

namespace {

// Clears the block of node (c, r) and draws back its two grid lines and its charge.
// The rows just inside the grid lines above and below stay as they were.
void RedrawNodeBlock(int c, int r) {
  SetFillStyle(SolidFill, 0);
  SetColor(7);
  Bar(CellWidth * c - 19, CellHeight * r - 16, CellWidth * c + 19, CellHeight * r + 16);
  Line(CellWidth * c - 19, CellHeight * r, CellWidth * c + 19, CellHeight * r);
  Line(CellWidth * c, CellHeight * r - 16, CellWidth * c, CellHeight * r + 16);
  const int i = FindCharge(c, r);
  if (i != 0) DrawCharge(c, r, ChargeTable.Q[i]);
}

// Moves the strength of node (c, r) one step: down for the left button alone,
// up for any other mask; an empty node counts as 0 and a 0 removes the charge.
void StepNode(int c, int r, int buttons) {
  const int i = FindCharge(c, r);
  if (i != 0) {
    int q = ChargeTable.Q[i] + (buttons == 1 ? -1 : 1);
    if (q > MaxStrength) q = MaxStrength;
    if (q < -MaxStrength) q = -MaxStrength;
    ChargeTable.Q[i] = static_cast<int16_t>(q);
    if (q == 0) RemoveCharge(i);
  } else {
    AddCharge(c, r, buttons == 1 ? -1 : 1);  // a full table adds nothing
  }
}

}  // namespace

void RunEditor(void (*drawHeader)()) {
  MouseHide();
  ClearDevice();

  SetColor(7);
  for (int i = 0; i <= 30; ++i) {
    for (int j = 0; j <= 18; ++j) {
      Rectangle(CellWidth * i, CellHeight * j, CellWidth * (i + 1), CellHeight * (j + 1));
    }
  }
  drawHeader();
  DrawAllCharges();
  MouseShow();
  TellHint(Hint::Editor);
  WaitForRelease();  // the press that led here is not a new one

  for (;;) {
    WaitForPress();
    // Returns on the press itself, the button normally still down.
    if (IsMenuButtonPress()) return;

    // The bands reach 15 pixels left of a node and 13 above it. Division truncates
    // toward zero, so x 0..4 still gives column 1, which takes no charge.
    const int c = (MouseState.x - 5) / CellWidth + 1;
    const int r = (MouseState.y - 5) / CellHeight + 1;
    // Off the valid nodes: sample again at once, so a held button moved onto a node acts there.
    if (c < MinColumn || c > MaxColumn || r < MinRow || r > MaxRow) continue;

    MouseHide();
    StepNode(c, r, MouseState.buttons);
    RedrawNodeBlock(c, r);
    WaitForRelease();
    MouseShow();
  }
}
