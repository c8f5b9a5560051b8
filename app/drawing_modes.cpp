// SPDX-License-Identifier: MIT
// The two drawing modes: field lines and equipotential lines through clicked points.
#include "app/drawing_modes.h"

#include "app/display_flags.h"
#include "app/mode_header.h"
#include "app/password_prompt.h"
#include "charges/charge_glyph.h"
#include "charges/charge_table.h"
#include "field/field_line_fan.h"
#include "field/trace_line.h"
#include "numbers/real6.h"
#include "platform/graphics.h"
#include "platform/hint.h"
#include "platform/mouse.h"

void TraceThroughPoint(int x, int y, TraceKind kind) {
  // The clicked pixel itself, not the nearest node.
  const Real6 gx = static_cast<Extended>(static_cast<int16_t>(x)) / CellWidth;
  const Real6 gy = static_cast<Extended>(static_cast<int16_t>(y)) / CellHeight;
  TraceBothWays(gx, gy, kind);
}

void RunFieldLineMode() {
  // Set before the refusals, so a refused entry leaves it set as well.
  StepLength = Extended(1) / 10;
  if (ChargeCount == 0) {  // before the password: an empty table asks nothing
    TellHint(Hint::NoCharges);
    return;
  }
  if (!AskPassword()) return;
  TellHint(Hint::Drawing);

  if (!FieldLinesShown && !EquipotentialsShown) {
    MouseHide();
    ClearDevice();
    DrawAllCharges();
    DrawModeHeader(2);
    MouseShow();
  }
  SetColor(15);
  // The fan is drawn once per picture, also over equipotential lines already there.
  if (!FieldLinesShown) DrawFieldLineFan();
  DrawModeHeader(2);
  FieldLinesShown = true;
  TellHint(Hint::FieldLines);

  for (;;) {
    MouseRead();
    if (MouseState.buttons != 0 && !IsMenuButtonPress()) {
      const int x = MouseState.x;
      const int y = MouseState.y;
      SetColor(15);
      MouseHide();
      TellHint(Hint::Drawing);
      TraceThroughPoint(x, y, FieldLine);
      DrawAllCharges();  // the glyphs lie on top of the new line
      WaitForRelease();
      DrawModeHeader(2);
      MouseShow();
      TellHint(Hint::FieldLines);
    }
    // Leaves on the press itself, with the button still down.
    if (IsMenuButtonPress()) return;
  }
}

void RunEquipotentialMode() {
  StepLength = Extended(1) / 100;
  if (ChargeCount == 0) {
    TellHint(Hint::NoCharges);
    return;
  }
  if (!AskPassword()) return;

  if (!FieldLinesShown && !EquipotentialsShown) {
    MouseHide();
    ClearDevice();
    DrawAllCharges();
    MouseShow();
  }
  DrawModeHeader(3);
  EquipotentialsShown = true;
  TellHint(Hint::Equipotentials);

  for (;;) {
    SetColor(14);
    WaitForPress();
    if (IsMenuButtonPress()) return;
    const int x = MouseState.x;
    const int y = MouseState.y;
    MouseHide();
    TellHint(Hint::Drawing);
    TraceThroughPoint(x, y, Equipotential);
    WaitForRelease();
    DrawModeHeader(3);
    MouseShow();
    TellHint(Hint::Equipotentials);
  }
}
