// SPDX-License-Identifier: MIT
// The field of the placed charges at a screen pixel, in double precision, for the
// readout beside the picture (never for drawing: the traced lines use the exact
// extended arithmetic of the tracer).
#pragma once

#include "platform/readout.h"

// The readout at pixel (x, y): grid point, picked node, V, |E| and E's direction.
FieldReadout FieldReadoutAt(int x, int y);
