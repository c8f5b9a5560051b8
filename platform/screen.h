// SPDX-License-Identifier: MIT
// The 640 x 350 screen of colour indices that the graphics services draw on and
// the backends present.
#pragma once

#include <cstdint>

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 350;

// Colour index 0..15 of every pixel, row by row.
extern uint8_t Screen[ScreenHeight][ScreenWidth];

// The standard 16-colour palette as 0xRRGGBB.
extern const uint32_t Palette[16];

// Bumped by every drawing operation, so a backend can tell that the picture changed.
extern uint64_t ScreenGeneration;

// Whether the screen shows graphics (between a successful InitGraph and CloseGraph).
extern bool GraphicsStarted;

// The screen changed: bumps ScreenGeneration and tells the backend.
void ScreenChanged();
