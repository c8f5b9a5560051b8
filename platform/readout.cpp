// SPDX-License-Identifier: MIT
// The readout's source and its one line of text.
#include "platform/readout.h"

#include <cmath>
#include <cstdio>

#include "platform/hint.h"
#include "platform/screen.h"
#include "platform/texts_table.h"

namespace {

ReadoutSource source = nullptr;

// The arrow nearest to the direction: one of the four that code page 866 has.
const char* Arrow(double degrees) {
  // 50 degrees rounds to quadrant 1, up; 350 rounds to 4 and wraps to 0, right. The remainder
  // keeps the sign, so -90 gives -1, which becomes 3, down.
  const int quadrant = static_cast<int>(std::lround(degrees / 90.0)) % 4;
  static const char* const arrows[4] = {"→", "↑", "←", "↓"};
  return arrows[quadrant < 0 ? quadrant + 4 : quadrant];
}

}  // namespace

void SetReadoutSource(ReadoutSource s) { source = s; }

bool ReadoutAt(int x, int y, FieldReadout& readout) {
  // Both tests come before the call, so the source gets only screen pixels and is not run during a
  // drawing; on false readout is unchanged.
  if (source == nullptr || CurrentHint() == Hint::Drawing) return false;
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return false;
  readout = source(x, y);
  return true;
}

std::string FourDigits(double value) {
  if (value == 0) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%#.4g", value);  // trailing zeros kept: 0.1000
  std::string digits = text;
  // The # flag also leaves a bare point after four whole digits: 1234 is printed as "1234.".
  if (digits.back() == '.') digits.pop_back();
  return digits;
}

std::string FormatReadout(const FieldReadout& r) {
  char grid[64];
  std::snprintf(grid, sizeof grid, "x %.1f  y %.1f", r.gx, r.gy);
  std::string line = grid;
  if (r.node) {
    char node[96];
    std::snprintf(node, sizeof node, "   %s (%d, %d): ", Text(TextId::ReadoutNode), r.column, r.row);
    line += node;
    if (r.charge == 0) {
      line += Text(TextId::ReadoutEmpty);
    } else {
      char charge[48];
      std::snprintf(charge, sizeof charge, "%s %+d", Text(TextId::ReadoutCharge), r.charge);
      line += charge;
    }
  }
  line += "   ";
  // Ends the line here, since neither value is finite at a charge.
  if (r.onCharge) return line + "V, |E|: " + Text(TextId::ReadoutOnCharge);
  line += "V = " + FourDigits(r.potential) + "   |E| = " + FourDigits(r.strength);
  // A zero field has no direction, so the arrow and angle are left out.
  if (r.strength > 0) {
    char angle[32];
    // The remainder comes after rounding, so that 359.7 shows as 0 and not 360.
    std::snprintf(angle, sizeof angle, " %s %ld°", Arrow(r.angle), std::lround(r.angle) % 360);
    line += angle;
  }
  return line;
}
