// SPDX-License-Identifier: MIT
// What a backend provides: the window, the headless runner or the browser. A program
// installs exactly one before it starts; the platform services call these and
// nothing else of it, so the services never depend on a backend.
#pragma once

#include <cstdint>

#include "platform/mouse_sample.h"

enum class Hint : uint8_t;  // platform/hint.h

struct Backend {
  // Opens the display for graphics; false when graphics cannot start.
  bool (*openDisplay)();
  // Closes the display (CloseGraph).
  void (*closeDisplay)();
  // The screen changed; a backend may show it now or at its next frame.
  void (*screenChanged)();
  // The driver's current pointer position and buttons.
  MouseSample (*readMouse)();
  // The cursor's visibility, as the driver's hide count says.
  void (*setCursorVisible)(bool visible);
  // Blocks until the keyboard buffer holds a byte or a break is pending.
  void (*waitForKey)();
  // Starts a square-wave tone of hz (above 18), or stops it with 0.
  void (*tone)(int hz);
  // Waits ms milliseconds.
  void (*delay)(int ms);
  // The program's state changed (TellHint): no drawing call, not in the draw log.
  void (*hintChanged)(Hint hint);
};

// Makes backend the one the services call; it must outlive every call.
void InstallBackend(const Backend& backend);
// The backend installed; before any, one that stops the program with a message.
const Backend& InstalledBackend();
