// SPDX-License-Identifier: MIT
// The pixel and the tenth of a grid unit of a stored value held in a double.
#pragma once

#include <cstdint>

#include "charges/charge_table.h"
#include "numbers/nearest.h"

// The tracer holds its stored values as doubles (exactly) between the steps.
// nearest(v x 20) and nearest(v x 18) of a stored value: the product of a 40-bit
// value and 20 or 18 needs at most 44 bits, so it is exact in double as well as in
// extended, and the rounding to an integer sees the same number.
inline int32_t PixelX(double v) { return Nearest(v * CellWidth); }
inline int32_t PixelY(double v) { return Nearest(v * CellHeight); }
// nearest(v x 10), exact in double for the same reason.
inline int32_t Tenths(double v) { return Nearest(v * 10.0); }
