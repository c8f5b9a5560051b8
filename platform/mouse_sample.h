// SPDX-License-Identifier: MIT
// One sample of the mouse driver: the pointer on the screen and the buttons down.
#pragma once

#include <cstdint>

struct MouseSample {
  int16_t x;
  int16_t y;
  int16_t buttons;  // bit 0 left, bit 1 right, bit 2 middle
};
