// SPDX-License-Identifier: MIT
// The screen of colour indices and the standard palette.
#include "platform/screen.h"

#include "platform/backend.h"

uint8_t Screen[ScreenHeight][ScreenWidth];

const uint32_t Palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

uint64_t ScreenGeneration = 0;
bool GraphicsStarted = false;

void ScreenChanged() {
  ++ScreenGeneration;
  InstalledBackend().screenChanged();
}
