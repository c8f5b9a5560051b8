// SPDX-License-Identifier: MIT
// The password prompt that guards the drawing modes.
#pragma once

// True when the drawing mode may open: no password, or every key matched.
bool AskPassword();
