// SPDX-License-Identifier: MIT
#include "app/display_flags.h"

// Both false at start: the first drawing mode after the editor starts a fresh picture.
bool FieldLinesShown = false;
bool EquipotentialsShown = false;

void ResetDisplayFlags() {
  FieldLinesShown = false;
  EquipotentialsShown = false;
}
