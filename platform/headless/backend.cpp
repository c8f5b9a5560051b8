// SPDX-License-Identifier: MIT
// The headless backend: a thin translator between the platform services and the
// script. Every rule of the mouse and the keyboard lives in the services; this only
// runs script lines when the program asks for input.
#include <cstdio>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/headless/backend.h"
#include "platform/headless/snapshot.h"
#include "platform/hint.h"
#include "platform/setup_actions.h"

namespace {

// Everything the backend keeps between calls; ResetHeadless starts it afresh.
struct HeadlessState {
  std::vector<ScriptEvent> script;
  size_t nextEvent = 0;
  bool noGraphics = false;
  bool displayOpen = false;
  bool cursorVisible = false;
  MouseSample pointer{};
  int toneHz = 0;
  long delayTotal = 0;
  std::vector<std::string> hints;  // every hint told: its name, a space, its text
};
HeadlessState headless;

// Runs one line that is not a mouse line.
void RunEvent(const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::MouseLine:
      headless.pointer = event.sample;
      break;
    case ScriptEvent::KeyLine:
      for (uint8_t byte : event.bytes) KeyBufferPush(byte);
      break;
    case ScriptEvent::BreakLine:
      SignalBreak();
      break;
    case ScriptEvent::SnapshotLine:
      HeadlessWriteSnapshot(event.path);
      break;
    case ScriptEvent::SaveSetupLine:
    case ScriptEvent::OpenSetupLine: {
      // As in the window: a file that cannot be read or written is reported and
      // the program goes on; an opened one restarts it.
      std::string error;
      const bool done = event.kind == ScriptEvent::SaveSetupLine ? SaveSetup(event.path, true, error)
                                                                  : OpenSetup(event.path, error);
      if (!done) std::fprintf(stderr, "fieldlines-replay: %s\n", error.c_str());
      break;
    }
  }
}

[[noreturn]] void ScriptUsedUp() { throw ProgramExit{ScriptExhaustedStatus}; }

bool BackendOpenDisplay() {
  headless.displayOpen = !headless.noGraphics;
  return headless.displayOpen;
}

void BackendCloseDisplay() { headless.displayOpen = false; }

void BackendScreenChanged() {}

MouseSample BackendReadMouse() {
  for (;;) {
    if (headless.nextEvent == headless.script.size()) ScriptUsedUp();
    const ScriptEvent& event = headless.script[headless.nextEvent++];
    RunEvent(event);
    if (event.kind == ScriptEvent::MouseLine) return headless.pointer;
  }
}

void BackendSetCursorVisible(bool visible) { headless.cursorVisible = visible; }

void BackendWaitForKey() {
  while (KeyBufferEmpty() && !BreakPending()) {
    if (headless.nextEvent == headless.script.size()) ScriptUsedUp();
    RunEvent(headless.script[headless.nextEvent++]);
  }
}

void BackendTone(int hz) { headless.toneHz = hz; }

void BackendDelay(int ms) { headless.delayTotal += ms; }

void BackendHintChanged(Hint hint) { headless.hints.push_back(std::string(HintName(hint)) + " " + HintText(hint)); }

}  // namespace

const Backend HeadlessBackend = {
    BackendOpenDisplay,      BackendCloseDisplay, BackendScreenChanged, BackendReadMouse,
    BackendSetCursorVisible, BackendWaitForKey,   BackendTone,          BackendDelay,
    BackendHintChanged,
};

const std::vector<std::string>& HeadlessHints() { return headless.hints; }

bool HeadlessLoadScript(const std::string& text, const std::string& name, std::string& error) {
  std::vector<ScriptEvent> events;
  if (!ParseScript(text, name, events, error)) return false;
  HeadlessSetScript(std::move(events));
  return true;
}

void HeadlessSetScript(std::vector<ScriptEvent> events) {
  headless.script = std::move(events);
  headless.nextEvent = 0;
}

size_t HeadlessEventsLeft() { return headless.script.size() - headless.nextEvent; }

void HeadlessSetNoGraphics(bool value) { headless.noGraphics = value; }

void HeadlessSetPointer(int x, int y, int buttons) {
  headless.pointer = MouseSample{static_cast<int16_t>(x), static_cast<int16_t>(y),
                        static_cast<int16_t>(buttons)};
}

MouseSample HeadlessPointer() { return headless.pointer; }

bool HeadlessCursorVisible() { return headless.cursorVisible; }

int HeadlessToneHz() { return headless.toneHz; }

long HeadlessDelayTotal() { return headless.delayTotal; }

bool HeadlessDisplayOpen() { return headless.displayOpen; }

void ResetHeadless() {
  InstallBackend(HeadlessBackend);
  headless = HeadlessState{};
}
