// SPDX-License-Identifier: MIT
// Bold text as the program draws it: the text twice, the second copy one pixel right.
#pragma once

#include <string>

// OutTextXY at (x, y), then at (x + 1, y + down).
void DrawBoldText(int x, int y, const std::string& text, int down = 0);
