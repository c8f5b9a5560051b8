// SPDX-License-Identifier: MIT
// Which kinds of line the picture on the screen already shows.
#pragma once

extern bool FieldLinesShown;
extern bool EquipotentialsShown;

// Neither kind shown: the screen holds no picture of lines (the start, the editor).
void ResetDisplayFlags();
