// SPDX-License-Identifier: MIT
// Whether this processor has AVX2 and FMA, which the four-lane forms of the tracer
// (the fan's lanes and the single trace's step) both use; read once at start-up.
#pragma once

extern const bool HasAvx2AndFma;
