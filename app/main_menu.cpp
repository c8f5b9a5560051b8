// SPDX-License-Identifier: MIT
// The main routine and the main menu.
#include "app/main_menu.h"

#include <cstdint>

#include "app/bold_text.h"
#include "app/display_flags.h"
#include "app/drawing_modes.h"
#include "app/mode_header.h"
#include "app/title_screen.h"
#include "charges/editor.h"
#include "field/field_readout.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/hint.h"
#include "platform/mouse.h"
#include "platform/readout.h"
#include "platform/saved_rect.h"
#include "platform/setup_actions.h"
#include "platform/text.h"

namespace {

// After a setup was opened from outside the picture: what was open when the program
// unwound is given up, and the pointer shows as after the title screen.
void ResumeAfterOpen() {
  DiscardSavedRect();
  Silence();
  MouseReset();
  MouseShow();
}

void EditCharges() {
  // The editor wipes the screen, so no picture of lines is shown any more.
  ResetDisplayFlags();
  RunEditor([] { DrawModeHeader(1); });
}

}  // namespace

void RunProgram() {
  // The strip's readout computes the field of the charge table under the pointer.
  SetReadoutSource(FieldReadoutAt);
  for (bool first = true;; first = false) {
    try {
      if (first) ShowTitleScreen();
      else ResumeAfterOpen();
      // The user always places charges before the menu is first shown.
      EditCharges();
      RunMainMenu();
    } catch (const ProgramRestart&) {
      // A setup was opened: the table holds it, the editor shows it.
    }
  }
}

void RunMainMenu() {
  for (;;) {
    switch (ChooseMenuItem()) {
      case 1:
        EditCharges();
        break;
      case 2:
        RunFieldLineMode();
        break;
      case 3:
        RunEquipotentialMode();
        break;
      case 4:
        CloseGraph();
        ClearText();
        EndProgram(0);
      default:
        break;  // a release outside the four rows picks nothing
    }
  }
}

namespace {

void DrawMenuItem(int i) {
  const int y = 137 + 15 * (i - 1);
  DrawBoldText(206, y, ModeNames[i]);
}

}  // namespace

int ChooseMenuItem() {
  FillModeNames();
  MouseHide();
  SaveRect(201, 132, 454, 217);
  SetFillStyle(SolidFill, 0);
  Bar(211, 142, 454, 217);  // the shadow, under the box
  SetFillStyle(SolidFill, 7);
  Bar(201, 132, 439, 202);
  // Font and justification are what the last mode header left.
  SetColor(9);
  for (int i = 1; i <= 4; ++i) DrawMenuItem(i);
  MouseShow();
  // A refused drawing mode keeps its reason on the hint line while the menu waits.
  if (CurrentHint() != Hint::NoCharges && CurrentHint() != Hint::WrongPassword) TellHint(Hint::Menu);

  // Only the left button alone, inside the press box; the state counts, not a change of it.
  do {
    MouseRead();
  } while (!(MouseState.buttons == 1 && MouseState.x > 206 && MouseState.x < 440 &&
             MouseState.y > 135 && MouseState.y < 215));
  WaitForRelease();

  // The row of the release picks the item; the division truncates toward zero, so
  // rows 123..136 still give item 1.
  const int16_t item = static_cast<int16_t>((MouseState.y - 137) / 15 + 1);

  MouseHide();
  if (item >= 1 && item <= 4) {
    SetColor(12);
    DrawMenuItem(item);
  }
  Delay(150);
  RestoreRect(201, 132);
  MouseShow();
  return item;
}
