// SPDX-License-Identifier: MIT
// What a key press means to the program: the table that the window and the browser
// page share.
#include "platform/key_translation.h"

#include "platform/cp866.h"
#include "platform/pc_keys.h"

namespace {

// The PC scan code of a key that has no character, or 0.
uint8_t ScanCodeOf(int place, uint16_t mod) {
  using namespace pc_key;
  const bool numLock = (mod & KeyModNumLock) != 0;
  switch (place) {
    case KeyPlace::Up: return Up;
    case KeyPlace::Down: return Down;
    case KeyPlace::Left: return Left;
    case KeyPlace::Right: return Right;
    case KeyPlace::Home: return Home;
    case KeyPlace::End: return End;
    case KeyPlace::PageUp: return PageUp;
    case KeyPlace::PageDown: return PageDown;
    case KeyPlace::Insert: return Insert;
    case KeyPlace::Delete: return Delete;
    default: break;
  }
  if (place >= KeyPlace::F1 && place <= KeyPlace::F10) {
    return static_cast<uint8_t>(F1 + (place - KeyPlace::F1));
  }
  if (!numLock) {  // the keypad's second meaning
    switch (place) {
      case KeyPlace::Keypad8: return Up;
      case KeyPlace::Keypad2: return Down;
      case KeyPlace::Keypad4: return Left;
      case KeyPlace::Keypad6: return Right;
      case KeyPlace::Keypad7: return Home;
      case KeyPlace::Keypad1: return End;
      case KeyPlace::Keypad9: return PageUp;
      case KeyPlace::Keypad3: return PageDown;
      case KeyPlace::Keypad0: return Insert;
      case KeyPlace::KeypadPeriod: return Delete;
      default: break;
    }
  }
  return 0;
}

KeyTranslation Bytes(uint8_t a) { return {KeyMeaning::Bytes, {a, 0}, 1}; }
KeyTranslation Bytes(uint8_t a, uint8_t b) { return {KeyMeaning::Bytes, {a, b}, 2}; }

}  // namespace

KeyTranslation TranslateKey(int place, int32_t sym, uint16_t mod) {
  const bool ctrl = (mod & KeyModCtrl) != 0;
  const bool alt = (mod & KeyModAlt) != 0;
  const bool enter = place == KeyPlace::Return || place == KeyPlace::KeypadEnter;
  // The window's own keys: they never reach the program.
  if (place == KeyPlace::F11 || (enter && alt)) return {KeyMeaning::FullScreen, {0, 0}, 0};
  if (place == KeyPlace::F12) {
    if (ctrl) return {KeyMeaning::OpenSetup, {0, 0}, 0};
    return {(mod & KeyModShift) ? KeyMeaning::SavePicture : KeyMeaning::SaveSetup, {0, 0}, 0};
  }
  // Ctrl+C by the letter's meaning in the layout, or by its place when the layout's
  // letter there is not Latin.
  const bool letterC = sym == 'c' || (place == KeyPlace::C && (sym < 'a' || sym > 'z'));
  if (ctrl && (place == KeyPlace::Pause || letterC || sym == KeySymCancel)) {
    return {KeyMeaning::Break, {0, 0}, 0};
  }
  if (enter) return Bytes(pc_key::Enter);
  if (place == KeyPlace::Backspace) return Bytes(pc_key::Backspace);
  if (place == KeyPlace::Escape) return Bytes(pc_key::Escape);
  if (place == KeyPlace::Tab) return (mod & KeyModShift) ? Bytes(0, pc_key::ShiftTab) : Bytes(pc_key::Tab);
  const uint8_t scan = ScanCodeOf(place, mod);
  if (scan != 0) return Bytes(0, scan);
  return {KeyMeaning::Text, {0, 0}, 0};
}

std::string TextInputBytes(const char* utf8) {
  std::string bytes;
  const auto codePoints = DecodeUtf8(utf8);
  if (!codePoints) return bytes;
  for (char32_t c : *codePoints) {
    if (c < 32 || c == 127) continue;
    const int byte = Cp866ByteOf(c);
    if (byte >= 0) bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

