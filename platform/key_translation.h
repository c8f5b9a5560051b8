// SPDX-License-Identifier: MIT
// What a key press means to the program: the table that the window and the browser
// page share. A key is named by its place on the keyboard (its USB HID usage, which
// is also SDL's scan code and what the page derives from KeyboardEvent.code), its
// meaning in the layout (a character code, as SDL's key codes give it) and the
// modifiers held (SDL's bits).
#pragma once

#include <cstdint>
#include <string>

// The places of the keys that the table looks at.
namespace KeyPlace {
constexpr int C = 6;
constexpr int Return = 40, Escape = 41, Backspace = 42, Tab = 43;
constexpr int F1 = 58, F10 = 67, F11 = 68, F12 = 69;
constexpr int Pause = 72, Insert = 73, Home = 74, PageUp = 75, Delete = 76, End = 77, PageDown = 78;
constexpr int Right = 79, Left = 80, Down = 81, Up = 82;
constexpr int KeypadEnter = 88, Keypad1 = 89, Keypad2 = 90, Keypad3 = 91, Keypad4 = 92, Keypad5 = 93,
              Keypad6 = 94, Keypad7 = 95, Keypad8 = 96, Keypad9 = 97, Keypad0 = 98, KeypadPeriod = 99;
}  // namespace KeyPlace

// The modifier bits: either of each pair of keys, and num lock on.
constexpr uint16_t KeyModShift = 0x0003, KeyModCtrl = 0x00C0, KeyModAlt = 0x0300, KeyModNumLock = 0x1000;
// The layout's meaning of the Cancel key (Ctrl+Break on some keyboards).
constexpr int32_t KeySymCancel = 0x4000009B;

// What a key press means: text (its characters come as text input), bytes for the
// keyboard buffer, the break, or one of the keys of the window and the page, which
// the program never sees: full screen (F11, Alt+Enter), save the setup (F12), save
// the picture (Shift+F12), open a setup (Ctrl+F12).
enum class KeyMeaning { Text, Bytes, Break, FullScreen, SaveSetup, SavePicture, OpenSetup };
struct KeyTranslation {
  KeyMeaning meaning;
  uint8_t bytes[2];
  int count;
};
// A key press by its place, its meaning in the layout and the modifiers.
KeyTranslation TranslateKey(int place, int32_t sym, uint16_t mod);
// The code page 866 bytes of typed text; characters it cannot hold and control
// characters are dropped.
std::string TextInputBytes(const char* utf8);
