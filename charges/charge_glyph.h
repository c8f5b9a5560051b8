// SPDX-License-Identifier: MIT
// The glyph of one charge: a disc of radius 4|q| with a white plus or minus.
#pragma once

// Draws the glyph of strength q at node (column, row).
void DrawCharge(int column, int row, int q);
// Draws the glyph of every charge, slots 1 to ChargeCount in order, so later ones lie on top.
void DrawAllCharges();
