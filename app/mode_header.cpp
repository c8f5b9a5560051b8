// SPDX-License-Identifier: MIT
// The mode header: the title bar with the mode's name and the menu button.
#include "app/mode_header.h"

#include <cstdint>
#include <string>

#include "app/bold_text.h"
#include "app/title_screen.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "platform/texts_table.h"

void DrawModeHeader(int mode) {
  FillModeNames();
  const std::string menuLabel = TextCp866(TextId::MenuLabel);
  // The mode is a one-byte index; only 1..4 name a mode.
  const uint8_t index = static_cast<uint8_t>(mode);
  const std::string& title = index <= 4 ? ModeNames[index] : ModeNames[0];

  SetFillStyle(SolidFill, 15);
  Bar(570, 322, 620, 342);
  Bar(202, 0, 436, 20);

  SetTextStyle(SmallFont, HorizDir, 6);
  SetTextJustify(CenterText, TopText);
  // The second copy, one pixel right and down, makes the title bold.
  SetColor(12);
  DrawBoldText(320, 0, title, 1);

  // Leaves the small font justified left and top: the menu and the password
  // prompt print in this style without setting it.
  SetColor(9);
  SetTextJustify(LeftText, TopText);
  DrawBoldText(575, 325, menuLabel);
}
