// SPDX-License-Identifier: MIT
#include "app/bold_text.h"

#include "platform/text.h"

// Both copies use the colour, font and justification already set.
void DrawBoldText(int x, int y, const std::string& text, int down) {
  OutTextXY(x, y, text);
  OutTextXY(x + 1, y + down, text);
}
