// SPDX-License-Identifier: MIT
// The mouse driver's four calls, the latest sample and the polling rules of every
// interactive loop.
#pragma once

#include "platform/mouse_sample.h"

// The latest sample taken by MouseRead.
extern MouseSample MouseState;

// Resets the driver: the cursor is hidden.
void MouseReset();
// Shows the cursor once every hide has been matched.
void MouseShow();
// Hides the cursor (the driver counts hides).
void MouseHide();
// Samples position and buttons into MouseState.
void MouseRead();
// Samples until a button is down.
void WaitForPress();
// Samples until no button is down.
void WaitForRelease();
// A button is down with the pointer at x > 570 and y > 322.
bool IsMenuButtonPress();

// The driver's hide count: the cursor shows when it is 0 (after a reset it is 1).
int MouseHideCount();
// Puts the driver back to its start, for tests.
void ResetMouse();
