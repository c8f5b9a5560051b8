// SPDX-License-Identifier: MIT
// Sine and cosine at extended precision of the angles the field-line fan turns
// through: k × AngleStep for AngleStep = π / (2a) stored as a Real6, a = 1..4 and
// k = 1..2a. Their 64-bit results come from a table, the same on every processor.
#pragma once

#include "numbers/extended.h"

// sin theta, cos theta; theta must be one of the fan's angles (a programming
// error otherwise, which stops the program).
Extended Sine(Extended theta);
Extended Cosine(Extended theta);
