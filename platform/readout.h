// SPDX-License-Identifier: MIT
// The readout of the field under the pointer, for the strip beside the picture. The
// program installs the source that computes it (the platform knows no charges); a
// backend asks for it at most once a display frame and never while a drawing runs.
#pragma once

#include <string>

struct FieldReadout {
  int x = 0, y = 0;          // the screen pixel
  double gx = 0, gy = 0;     // the grid point x / 20, y / 18
  bool node = false;         // the pointer picks a node, as a press of the editor would
  int column = 0, row = 0;   // that node
  int charge = 0;            // its charge, 0 when empty
  bool onCharge = false;     // the point is a charge's own node: V and E are not finite
  double potential = 0;      // V = sum of q / r, grid units
  double strength = 0;       // |E| = |sum of q r^ / r^2|, grid units
  double angle = 0;          // E's direction in degrees, counter-clockwise from +x, y up
};

using ReadoutSource = FieldReadout (*)(int x, int y);

// Installs the program's source of readouts (nullptr: none).
void SetReadoutSource(ReadoutSource source);
// The readout at a screen pixel; false without a source, off the screen, or while
// the program is drawing (its hint says so).
bool ReadoutAt(int x, int y, FieldReadout& readout);
// One line in the interface language (UTF-8): grid point, node and charge, V, |E|
// with its direction as an arrow and an angle; four significant digits.
std::string FormatReadout(const FieldReadout& readout);
// A number with four significant digits ("0" for zero), as the readout shows it.
std::string FourDigits(double value);
