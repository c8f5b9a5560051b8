// SPDX-License-Identifier: MIT
// Start-up: the graphics mode, the mode names and the title screen with its credits.
#include "app/title_screen.h"

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/hint.h"
#include "platform/mouse.h"
#include "platform/text.h"
#include "platform/texts_table.h"

std::string ModeNames[5];

namespace {

// The graphics driver and mode handed to InitGraph (which may write them back).
int16_t GraphDriver = 0;
int16_t GraphMode = 0;

// The title, over two lines, and the credits inside the frame.
const TextId TitleLines[2] = {TextId::TitleLine1, TextId::TitleLine2};
const TextId CreditLines[3] = {TextId::CreditLine1, TextId::CreditLine2, TextId::CreditLine3};

}  // namespace

void FillModeNames() {
  ModeNames[1] = TextCp866(TextId::EditorName);
  ModeNames[2] = TextCp866(TextId::FieldLinesName);
  ModeNames[3] = TextCp866(TextId::EquipotentialsName);
  ModeNames[4] = TextCp866(TextId::LeaveName);
}

void DrawCreditsFrame() {
  // Ten rings: the outer six light blue, the inner four blue.
  for (int i = 0; i <= 9; ++i) {
    SetColor(i < 6 ? 9 : 1);
    Rectangle(i, i, 639 - i, 349 - i);
  }
  SetColor(15);
  SetTextStyle(SmallFont, HorizDir, 6);
  OutTextXY(440, 280, TextCp866(CreditLines[0]));
  OutTextXY(440, 295, TextCp866(CreditLines[1]));
  OutTextXY(440, 310, TextCp866(CreditLines[2]));
}

void ShowTitleScreen() {
  GraphDriver = VGA;
  GraphMode = VGAMed;

  FillModeNames();

  // The outcome is not tested: without graphics the first drawing call ends the program.
  InitGraph(GraphDriver, GraphMode, "");
  DrawCreditsFrame();

  SetColor(14);
  SetTextStyle(TriplexFont, HorizDir, 4);
  OutTextXY(64, 100, TextCp866(TitleLines[0]));
  OutTextXY(266, 135, TextCp866(TitleLines[1]));

  // Enter ends the title screen; whatever was typed before it is discarded.
  TellHint(Hint::Title);
  ReadLine();

  // The pointer appears only from here on.
  MouseReset();
  MouseShow();
}
