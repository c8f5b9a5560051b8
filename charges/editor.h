// The charge editor: the grid on which presses place, strengthen, weaken and remove charges.
#pragma once

// Runs the editor until a press lands on the menu button.
void RunEditor();
