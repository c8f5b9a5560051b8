// SPDX-License-Identifier: MIT
// Start-up: the graphics mode, the mode names and the title screen with its credits.
#pragma once

#include <string>

// Indices 1..4: editor, field lines, equipotential lines, leave (code page 866).
extern std::string ModeNames[5];

// Fills ModeNames in the interface language. The header and the menu call it
// before they draw, so a language switched while running shows at their next redraw.
void FillModeNames();
// Starts graphics, shows the title screen, waits for Enter and starts the mouse.
void ShowTitleScreen();
// The ten-pixel frame and the credits of the title screen.
void DrawCreditsFrame();
