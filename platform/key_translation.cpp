// What a key press means to the program: the table that the window and the browser
// page share.
#include "platform/key_translation.h"

#include "platform/cp866.h"

namespace {

// The PC scan code of a key that has no character, or 0.
uint8_t ScanCodeOf(int place, uint16_t mod) {
  const bool numLock = (mod & KeyModNumLock) != 0;
  switch (place) {
    case KeyPlace::Up: return 72;
    case KeyPlace::Down: return 80;
    case KeyPlace::Left: return 75;
    case KeyPlace::Right: return 77;
    case KeyPlace::Home: return 71;
    case KeyPlace::End: return 79;
    case KeyPlace::PageUp: return 73;
    case KeyPlace::PageDown: return 81;
    case KeyPlace::Insert: return 82;
    case KeyPlace::Delete: return 83;
    case KeyPlace::F12: return 134;
    default: break;
  }
  if (place >= KeyPlace::F1 && place <= KeyPlace::F10) {
    return static_cast<uint8_t>(59 + (place - KeyPlace::F1));
  }
  if (!numLock) {  // the keypad's second meaning
    switch (place) {
      case KeyPlace::Keypad8: return 72;
      case KeyPlace::Keypad2: return 80;
      case KeyPlace::Keypad4: return 75;
      case KeyPlace::Keypad6: return 77;
      case KeyPlace::Keypad7: return 71;
      case KeyPlace::Keypad1: return 79;
      case KeyPlace::Keypad9: return 73;
      case KeyPlace::Keypad3: return 81;
      case KeyPlace::Keypad0: return 82;
      case KeyPlace::KeypadPeriod: return 83;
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
  if (enter) return Bytes(13);
  if (place == KeyPlace::Backspace) return Bytes(8);
  if (place == KeyPlace::Escape) return Bytes(27);
  if (place == KeyPlace::Tab) return (mod & KeyModShift) ? Bytes(0, 15) : Bytes(9);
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

