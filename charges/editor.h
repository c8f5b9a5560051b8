// SPDX-License-Identifier: MIT
// The charge editor: the grid on which presses place, strengthen, weaken and remove charges.
#pragma once

// Wipes the screen, draws the grid, then drawHeader over it, then the charges; runs
// the editor until a press lands on the menu button.
void RunEditor(void (*drawHeader)());
