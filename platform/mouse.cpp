// SPDX-License-Identifier: MIT
// The mouse driver's four calls and the polling rules of every interactive loop.
// The backend only reports the pointer and shows or hides its cursor; the rules
// live here, the same for every backend.
#include "platform/mouse.h"

#include "platform/assertion.h"
#include "platform/backend.h"
#include "platform/call_log.h"

MouseSample MouseState{};

namespace {

// The driver's hide count: the cursor shows exactly when it is 0.
int hideCount = 1;

}  // namespace

void MouseReset() {
  LogCall("MouseReset");
  hideCount = 1;
  InstalledBackend().setCursorVisible(false);
}

void MouseShow() {
  LogCall("MouseShow");
  if (hideCount > 0) --hideCount;
  FIELDLINES_ASSERT(hideCount >= 0);
  InstalledBackend().setCursorVisible(hideCount == 0);
}

void MouseHide() {
  LogCall("MouseHide");
  ++hideCount;
  InstalledBackend().setCursorVisible(false);
}

void MouseRead() { MouseState = InstalledBackend().readMouse(); }

void WaitForPress() {
  do {
    MouseRead();
  } while (MouseState.buttons == 0);
}

void WaitForRelease() {
  do {
    MouseRead();
  } while (MouseState.buttons != 0);
}

bool IsMenuButtonPress() {
  return MouseState.buttons != 0 && MouseState.x > 570 && MouseState.y > 322;
}

int MouseHideCount() { return hideCount; }

void ResetMouse() {
  hideCount = 1;
  MouseState = MouseSample{};
}
