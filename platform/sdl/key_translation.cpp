// What a key press of the window means to the program, by its SDL scan code (the
// USB HID usage of the key's place), key code and modifiers. The browser page
// reports its keys in the same terms and uses the same table.
#include "platform/sdl/key_translation.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "platform/cp866.h"

namespace {

// The PC scan code of a key that has no character, or 0.
uint8_t ScanCodeOf(int scancode, uint16_t mod) {
  const bool numLock = (mod & KMOD_NUM) != 0;
  switch (scancode) {
    case SDL_SCANCODE_UP: return 72;
    case SDL_SCANCODE_DOWN: return 80;
    case SDL_SCANCODE_LEFT: return 75;
    case SDL_SCANCODE_RIGHT: return 77;
    case SDL_SCANCODE_HOME: return 71;
    case SDL_SCANCODE_END: return 79;
    case SDL_SCANCODE_PAGEUP: return 73;
    case SDL_SCANCODE_PAGEDOWN: return 81;
    case SDL_SCANCODE_INSERT: return 82;
    case SDL_SCANCODE_DELETE: return 83;
    case SDL_SCANCODE_F12: return 134;
    default: break;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return static_cast<uint8_t>(59 + (scancode - SDL_SCANCODE_F1));
  }
  if (!numLock) {  // the keypad's second meaning
    switch (scancode) {
      case SDL_SCANCODE_KP_8: return 72;
      case SDL_SCANCODE_KP_2: return 80;
      case SDL_SCANCODE_KP_4: return 75;
      case SDL_SCANCODE_KP_6: return 77;
      case SDL_SCANCODE_KP_7: return 71;
      case SDL_SCANCODE_KP_1: return 79;
      case SDL_SCANCODE_KP_9: return 73;
      case SDL_SCANCODE_KP_3: return 81;
      case SDL_SCANCODE_KP_0: return 82;
      case SDL_SCANCODE_KP_PERIOD: return 83;
      default: break;
    }
  }
  return 0;
}

KeyTranslation Bytes(uint8_t a) { return {KeyMeaning::Bytes, {a, 0}, 1}; }
KeyTranslation Bytes(uint8_t a, uint8_t b) { return {KeyMeaning::Bytes, {a, b}, 2}; }

}  // namespace

KeyTranslation TranslateKey(int scancode, int32_t sym, uint16_t mod) {
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  // The window's own keys: they never reach the program.
  if (scancode == SDL_SCANCODE_F11 || (enter && alt)) return {KeyMeaning::FullScreen, {0, 0}, 0};
  // Ctrl+C by the letter's meaning in the layout, or by its place when the layout's
  // letter there is not Latin.
  const bool letterC = sym == SDLK_c || (scancode == SDL_SCANCODE_C && (sym < 'a' || sym > 'z'));
  if (ctrl && (scancode == SDL_SCANCODE_PAUSE || letterC || sym == SDLK_CANCEL)) {
    return {KeyMeaning::Break, {0, 0}, 0};
  }
  if (enter) return Bytes(13);
  if (scancode == SDL_SCANCODE_BACKSPACE) return Bytes(8);
  if (scancode == SDL_SCANCODE_ESCAPE) return Bytes(27);
  if (scancode == SDL_SCANCODE_TAB) return (mod & KMOD_SHIFT) ? Bytes(0, 15) : Bytes(9);
  const uint8_t scan = ScanCodeOf(scancode, mod);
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

