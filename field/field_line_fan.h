// SPDX-License-Identifier: MIT
// The fan of field lines leaving every charge, 4|q| directions each.
#pragma once

// Draws the fan of every charge in table order, then the glyphs on top.
void DrawFieldLineFan();
