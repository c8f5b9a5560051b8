// SPDX-License-Identifier: MIT
// Whether a window manager runs, asked of the X server behind an SDL window. Kept
// apart, since the X headers' names clash with the program's.
#pragma once

#include <SDL.h>

// Whether a window manager runs on the window's X display; true for any other kind
// of display. Without one nobody grants full screen, and SDL would believe in a
// size the window never gets.
bool WindowManagerRunning(SDL_Window* window);
