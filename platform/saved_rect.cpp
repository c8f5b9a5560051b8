// SPDX-License-Identifier: MIT
// The screen rectangle of a pop-up, kept in one heap block while the pop-up is up.
#include "platform/saved_rect.h"

#include "platform/assertion.h"
#include "platform/console.h"
#include "platform/graphics.h"

SavedRectRecord SavedRect;

void SaveRect(int x1, int y1, int x2, int y2) {
  // One pop-up at a time: the last one gave its rectangle back.
  FIELDLINES_ASSERT(SavedRect.block == nullptr);
  SavedRect.size = ImageSize(x1, y1, x2, y2);
  SavedRect.block = GetMem(SavedRect.size);
  GetImage(x1, y1, x2, y2, SavedRect.block);
}

void RestoreRect(int x, int y) {
  // Given back once: nothing saved is nothing to put back.
  FIELDLINES_ASSERT(SavedRect.block != nullptr);
  if (SavedRect.block == nullptr) return;
  PutImage(x, y, SavedRect.block, NormalPut);
  FreeMem(SavedRect.block, SavedRect.size);
  SavedRect.block = nullptr;
}

void DiscardSavedRect() {
  if (SavedRect.block == nullptr) return;
  FreeMem(SavedRect.block, SavedRect.size);
  SavedRect.block = nullptr;
}
