// SPDX-License-Identifier: MIT
// The mode header: the title bar with the mode's name and the menu button.
#pragma once

// The title bar with the name of mode (1..4) and the menu button.
void DrawModeHeader(int mode);
