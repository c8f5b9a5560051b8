// SPDX-License-Identifier: MIT
// How the window turns key presses and typed text into what the program reads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/cp866.h"
#include "platform/key_translation.h"

namespace {

// Checks the two ways keyboard input reaches the program: TranslateKey sorts a key press into
// bytes, a window command or text, and TextInputBytes turns typed UTF-8 into code page 866. The
// key table feeds each row's scancode, symbol and modifiers to TranslateKey and compares both the
// meaning and the bytes. Keys that yield characters give KeyMeaning::Text and no bytes, leaving
// the character to the text path.
struct KeyCase {
  const char* name;
  // The key's physical place, the same in every keyboard layout.
  int scancode;
  // What the current layout puts on that key; for a letter this is its Unicode code point, such as
  // 0x0430 in the Cyrillic row.
  int32_t sym;
  uint16_t mod;
  KeyMeaning meaning;
  // Empty unless the meaning is Bytes. Keys without a character of their own, such as arrows and
  // F1, give two bytes, a 0 and then a key code: Up is 0, 72.
  std::vector<uint8_t> bytes;
};

TEST(WindowKeys, EveryKeyGivesItsBytesOrItsMeaning) {
  const KeyCase cases[] = {
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, KeyMeaning::Bytes, {13}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, KeyMeaning::Bytes, {13}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, KeyMeaning::Bytes, {8}},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, KeyMeaning::Bytes, {9}},
      {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, KeyMeaning::Bytes, {0, 15}},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, KeyMeaning::Bytes, {27}},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, KeyMeaning::Bytes, {0, 72}},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, KeyMeaning::Bytes, {0, 80}},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, KeyMeaning::Bytes, {0, 75}},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, KeyMeaning::Bytes, {0, 77}},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, KeyMeaning::Bytes, {0, 71}},
      {"End", SDL_SCANCODE_END, SDLK_END, 0, KeyMeaning::Bytes, {0, 79}},
      {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, KeyMeaning::Bytes, {0, 73}},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, KeyMeaning::Bytes, {0, 81}},
      {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, KeyMeaning::Bytes, {0, 82}},
      {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, KeyMeaning::Bytes, {0, 83}},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, KeyMeaning::Bytes, {0, 59}},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, KeyMeaning::Bytes, {0, 68}},
      {"keypad 8 without Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, KeyMeaning::Bytes, {0, 72}},
      {"keypad 8 with Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, KeyMeaning::Text, {}},
      {"a letter", SDL_SCANCODE_A, SDLK_a, 0, KeyMeaning::Text, {}},
      {"a Cyrillic letter", SDL_SCANCODE_F, 0x0430, 0, KeyMeaning::Text, {}},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, 0, KeyMeaning::FullScreen, {}},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, KeyMeaning::SaveSetup, {}},
      {"Shift+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_RSHIFT, KeyMeaning::SavePicture, {}},
      {"Ctrl+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LCTRL, KeyMeaning::OpenSetup, {}},
      {"Ctrl+Shift+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LCTRL | KMOD_LSHIFT, KeyMeaning::OpenSetup, {}},
      {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, KeyMeaning::FullScreen, {}},
      {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, KeyMeaning::FullScreen, {}},
      {"Ctrl+C", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, KeyMeaning::Break, {}},
      {"Ctrl+Break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL, KeyMeaning::Break, {}},
      {"Ctrl+C in the Russian layout", SDL_SCANCODE_C, 0x0441, KMOD_LCTRL, KeyMeaning::Break, {}},
      {"Ctrl+C where Dvorak has it", SDL_SCANCODE_I, SDLK_c, KMOD_LCTRL, KeyMeaning::Break, {}},
      {"Ctrl+J on Dvorak's C place", SDL_SCANCODE_C, SDLK_j, KMOD_LCTRL, KeyMeaning::Text, {}},
      {"C without Ctrl", SDL_SCANCODE_C, SDLK_c, 0, KeyMeaning::Text, {}},
      {"Pause without Ctrl", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, KeyMeaning::Text, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyTranslation t = TranslateKey(c.scancode, c.sym, c.mod);
    EXPECT_EQ(t.meaning, c.meaning);
    // Building the vector from count compares the length too, so a Text or command row fails if
    // any byte is reported.
    EXPECT_EQ(std::vector<uint8_t>(t.bytes, t.bytes + t.count), c.bytes);
  }
}

TEST(WindowKeys, TypedTextBecomesCodePage866) {
  // The expected bytes come from the converter, because the literal here is UTF-8, with two bytes
  // for each Cyrillic letter, where code page 866 has one.
  EXPECT_EQ(TextInputBytes("Пароль ё"), Utf8ToCp866("Пароль ё").value());
  EXPECT_EQ(TextInputBytes("a1!"), "a1!");
  // A character code page 866 has no byte for is dropped, the rest still typed.
  EXPECT_EQ(TextInputBytes("п€р"), Utf8ToCp866("пр").value());
  // Control characters come from key presses, not from text.
  EXPECT_EQ(TextInputBytes("\r\t\x7f"), "");
  // Malformed text types nothing.
  EXPECT_EQ(TextInputBytes("\xff\xfe"), "");
}

}  // namespace
