// SPDX-License-Identifier: MIT
// The web backend: the program in a browser page, built with Emscripten.
//
// The program's loops block (they poll the mouse, wait for a key, delay). Built
// with Asyncify, every wait here unwinds the program's stack back to the browser
// and rewinds it when a timer or an input event wakes it, so the page stays
// responsive and nothing runs while the program waits. The picture is painted into
// the canvas whenever the program waits after drawing.
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/hint.h"
#include "platform/readout.h"
#include "platform/texts_table.h"
#include "platform/screen.h"
#include "platform/key_translation.h"
#include "platform/setup_actions.h"

extern "C" {
int fl_open_display();
void fl_present(const uint8_t* screen, const uint32_t* palette);
void fl_set_cursor(int visible);
void fl_tone(int hz);
double fl_now();
int fl_take_pointer_events(int32_t* out, int max);
int fl_take_key(int32_t* out, char* text, int cap);
void fl_wait(int ms, int wakeOnInput);
int fl_address_parameter(const char* name, char* buffer, int cap);
void fl_program_ended(int code, const char* text);
void fl_refuse_start(const char* text);
void fl_hint(const char* text);
void fl_readout(const char* text);
void fl_texts(const char* language, const char* help, const char* languageLabel, const char* helpLabel);
int fl_take_language_switch();
void fl_notice(const char* text);

// What a key press means, for the page to tell its own keys and the browser's from
// the program's: 0 text, 1 bytes, 2 the break, 3 full screen.
EMSCRIPTEN_KEEPALIVE int fl_key_meaning(int scancode, int sym, int mod) {
  return static_cast<int>(TranslateKey(scancode, sym, static_cast<uint16_t>(mod)).meaning);
}
}

namespace {

// The setups the page opened, by name, oldest first. Each is opened where the
// program next waits for input (never inside a drawing), as the window opens a
// dropped file: the program starts again at the editor with it.
std::deque<std::string> openRequests;

void RunOpenRequests() {
  while (!openRequests.empty()) {
    const std::string name = std::move(openRequests.front());
    openRequests.pop_front();
    std::string error;
    bool opened = false;
    try {
      opened = OpenSetup(name, error);
    } catch (const ProgramRestart&) {
      fl_notice((std::string(Text(TextId::NoticeOpened)) + " " + name).c_str());
      throw;
    }
    if (!opened) fl_notice((std::string(Text(TextId::NoticeNotOpened)) + " " + error).c_str());
  }
}

// Samples closer together than this are a loop polling back to back: it waits for
// input instead of spinning.
constexpr double BackToBackMs = 2.0;
// The longest a polling loop sleeps without input; the wait ends at once on input.
constexpr int IdleWaitMs = 250;

bool displayOpen = false;
uint64_t presentedGeneration = ~0ull;
int16_t pointerX = 0, pointerY = 0, buttons = 0;
std::deque<MouseSample> transitions;  // button changes not yet sampled, oldest first
double lastSampleMs = -1e9;

void Present() {
  if (!displayOpen || ScreenGeneration == presentedGeneration) return;
  fl_present(&Screen[0][0], Palette);
  presentedGeneration = ScreenGeneration;
}

// The strip under the canvas: a readout when the pointer moved, at most once a
// display frame and never while the program draws; the language button.
bool readoutDue = false;
double lastReadoutMs = -1e9;
constexpr double ReadoutIntervalMs = 16.0;

void SendTexts() {
  fl_texts(LanguageCode(InterfaceLanguage), Text(TextId::HelpPage), Text(TextId::ControlLanguage),
           Text(TextId::ControlHelp));
}

void TakeStrip() {
  if (fl_take_language_switch() != 0) {
    InterfaceLanguage = InterfaceLanguage == Language::Russian ? Language::English : Language::Russian;
    SendTexts();
    fl_hint(HintText(CurrentHint()));
    readoutDue = true;
  }
  if (!readoutDue || CurrentHint() == Hint::Drawing || fl_now() - lastReadoutMs < ReadoutIntervalMs) return;
  FieldReadout readout;
  if (!ReadoutAt(pointerX, pointerY, readout)) return;
  readoutDue = false;
  lastReadoutMs = fl_now();
  fl_readout(FormatReadout(readout).c_str());
}

// Takes in what the page recorded: pointer moves and button changes, keys.
// Gives whether anything arrived.
bool TakeInput() {
  bool any = false;
  int32_t records[4 * 64];
  for (;;) {
    const int n = fl_take_pointer_events(records, 64);
    for (int i = 0; i < n; ++i) {
      pointerX = static_cast<int16_t>(records[4 * i]);
      pointerY = static_cast<int16_t>(records[4 * i + 1]);
      buttons = static_cast<int16_t>(records[4 * i + 2]);
      // At most one change of the buttons per sample, with the pointer where it happened.
      if (records[4 * i + 3] != 0) transitions.push_back(MouseSample{pointerX, pointerY, buttons});
    }
    any = any || n > 0;
    readoutDue = readoutDue || n > 0;
    if (n < 64) break;
  }
  TakeStrip();
  int32_t key[3];
  char text[64];
  for (;;) {
    const int kind = fl_take_key(key, text, sizeof text);
    if (kind == 0) break;
    any = true;
    if (kind == 2) {
      for (char byte : TextInputBytes(text)) KeyBufferPush(static_cast<uint8_t>(byte));
      continue;
    }
    const KeyTranslation t = TranslateKey(key[0], key[1], static_cast<uint16_t>(key[2]));
    if (t.meaning == KeyMeaning::Break) SignalBreak();
    if (t.meaning == KeyMeaning::Bytes) {
      for (int i = 0; i < t.count; ++i) KeyBufferPush(t.bytes[i]);
    }
  }
  return any;
}

// Shows the picture and gives the page back to the browser for up to ms, or until
// input arrives when wakeOnInput.
void Wait(int ms, bool wakeOnInput) {
  Present();
  fl_wait(ms, wakeOnInput ? 1 : 0);
}

bool BackendOpenDisplay() {
  displayOpen = fl_open_display() != 0;
  presentedGeneration = ~0ull;
  if (displayOpen) SendTexts();
  return displayOpen;
}

void BackendCloseDisplay() {
  if (!displayOpen) return;
  Present();
  displayOpen = false;
}

void BackendScreenChanged() {}

MouseSample BackendReadMouse() {
  if (!displayOpen) return MouseSample{0, 0, 0};
  bool arrived = TakeInput();
  RunOpenRequests();
  // Nothing new since the last sample of a loop that polls back to back: sleep until
  // input comes instead of spinning. The first sample after other work comes at once.
  if (!arrived && transitions.empty() && fl_now() - lastSampleMs < BackToBackMs) {
    Wait(IdleWaitMs, true);
    TakeInput();
    RunOpenRequests();
  }
  MouseSample sample{pointerX, pointerY, buttons};
  if (!transitions.empty()) {
    sample = transitions.front();
    transitions.pop_front();
  }
  lastSampleMs = fl_now();
  return sample;
}

void BackendSetCursorVisible(bool visible) { fl_set_cursor(visible ? 1 : 0); }

void BackendWaitForKey() {
  TakeInput();
  if (displayOpen) RunOpenRequests();
  while (KeyBufferEmpty() && !BreakPending()) {
    if (!displayOpen) {
      // Without graphics no key can come: a break is all that can end the wait.
      SignalBreak();
      return;
    }
    Wait(IdleWaitMs, true);
    TakeInput();
    RunOpenRequests();
  }
}

void BackendTone(int hz) { fl_tone(hz > 18 ? hz : 0); }

void BackendDelay(int ms) {
  const double deadline = fl_now() + ms;
  for (;;) {
    const double left = deadline - fl_now();
    if (left <= 0) break;
    Wait(static_cast<int>(left + 0.999), false);
  }
  TakeInput();
}

// The hint line under the canvas: the page shows the text the program's state says.
void BackendHintChanged(Hint hint) {
  fl_hint(HintText(hint));
  if (hint != Hint::Drawing) TakeStrip();
}

}  // namespace

void WebRequestOpen(const std::string& name) { openRequests.push_back(name); }

const Backend WebBackend = {
    BackendOpenDisplay,      BackendCloseDisplay, BackendScreenChanged, BackendReadMouse,
    BackendSetCursorVisible, BackendWaitForKey,   BackendTone,          BackendDelay,
    BackendHintChanged,
};

std::optional<std::string> WebAddressParameter(const char* name) {
  std::string text(4096, '\0');
  const int length = fl_address_parameter(name, text.data(), static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  if (length >= static_cast<int>(text.size())) {
    text.resize(static_cast<size_t>(length) + 1);
    fl_address_parameter(name, text.data(), static_cast<int>(text.size()));
  }
  text.resize(static_cast<size_t>(length));
  return text;
}

std::vector<std::string> WebAddressArguments() {
  const std::optional<std::string> args = WebAddressParameter("args");
  if (!args || args->empty()) return {};
  // One element: the program cuts it into arguments as it cuts any element.
  return {*args};
}

void WebRefuseStart(const std::string& message) { fl_refuse_start(message.c_str()); }

void WebProgramEnded(int code) {
  Present();
  fl_tone(0);
  fl_program_ended(code, Cp866ToUtf8(TextScreenOutput()).c_str());
}
