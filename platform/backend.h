// What a backend provides: the build links exactly one (the SDL2 window or the
// headless runner). The platform services call these and nothing else of it.
#pragma once

#include <cstdint>

#include "platform/hint.h"
#include "platform/mouse.h"

// Opens the display for graphics; false when graphics cannot start.
bool BackendOpenDisplay();
// Closes the display (CloseGraph).
void BackendCloseDisplay();
// The screen changed; a backend may show it now or at its next frame.
void BackendScreenChanged();
// The driver's current pointer position and buttons.
MouseSample BackendReadMouse();
// The cursor's visibility, as the driver's hide count says.
void BackendSetCursorVisible(bool visible);
// Blocks until the keyboard buffer holds a byte or a break is pending.
void BackendWaitForKey();
// Starts a square-wave tone of hz (above 18), or stops it with 0.
void BackendTone(int hz);
// Waits ms milliseconds.
void BackendDelay(int ms);
// The program's state changed (TellHint): not a drawing call and not in the draw log.
void BackendHintChanged(Hint hint);
