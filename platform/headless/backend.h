// SPDX-License-Identifier: MIT
// The headless backend: the program runs against a script instead of a person.
//
// Lines run in order. Every MouseRead runs the lines up to the next `mouse` line
// and takes that line as its sample: a MouseRead always consumes a mouse line,
// the first one included, so the pointer has no position before the script gives
// one. A key read that finds the keyboard buffer empty runs lines until a key is
// queued (or a break is pending); `mouse` lines passed over that way move the
// pointer and buttons without being sampled. Delays take no real time.
//
// When the program needs input and the script has no lines left, the backend
// throws ProgramExit{ScriptExhaustedStatus} without logging an Exit; whoever runs
// the program then writes the snapshot and the log as on every other end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/script.h"
#include "platform/mouse_sample.h"

// The exit status when the program needs input and the script is used up.
constexpr int ScriptExhaustedStatus = 3;

// Loads a script from text as the events the backend runs next (from its first line).
bool HeadlessLoadScript(const std::string& text, const std::string& name, std::string& error);
// Sets the parsed events directly.
void HeadlessSetScript(std::vector<ScriptEvent> events);
// The events not run yet.
size_t HeadlessEventsLeft();

// The script as the platform's backend.
extern const Backend HeadlessBackend;

// Makes graphics fail to start, as without a display.
void HeadlessSetNoGraphics(bool noGraphics);
// Moves the pointer and sets the buttons, as the driver would report them.
void HeadlessSetPointer(int x, int y, int buttons);
// The driver's pointer and buttons now.
MouseSample HeadlessPointer();
// Whether the cursor is shown, as the mouse services last told the backend.
bool HeadlessCursorVisible();
// The tone sounding now (0 when silent).
int HeadlessToneHz();
// All delays so far, in milliseconds (they take no real time).
long HeadlessDelayTotal();
// Every hint the program told, in order: its name, a space and its text (UTF-8),
// as --hints writes them.
const std::vector<std::string>& HeadlessHints();
// Whether the display is open (between a successful open and the close).
bool HeadlessDisplayOpen();
// Installs the headless backend and puts it back to its start: no script, pointer
// at (0, 0), no buttons, graphics available, silent.
void ResetHeadless();
