// SPDX-License-Identifier: MIT
// The screen rectangle that a pop-up saves before it draws and puts back when it closes.
#pragma once

#include <cstdint>

struct SavedRectRecord {
  uint16_t size;
  void* block;
};

extern SavedRectRecord SavedRect;

// Saves (x1, y1)-(x2, y2) into a heap block: ImageSize, GetMem, GetImage.
void SaveRect(int x1, int y1, int x2, int y2);
// Puts the saved block back at (x, y) with NormalPut and releases it.
void RestoreRect(int x, int y);
// Releases a saved block that will not be put back (the program starts again).
void DiscardSavedRect();
