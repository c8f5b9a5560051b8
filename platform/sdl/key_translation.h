// What a key press means to the program: the table the window and the browser page
// share. Keys are named by SDL's scan codes (the USB HID usages of their places),
// key codes and modifier bits, which the page reproduces.
#pragma once

#include <cstdint>
#include <string>

// What a key press means: text (its characters come as text input), bytes for the
// keyboard buffer, the break, or the window's full-screen key.
enum class KeyMeaning { Text, Bytes, Break, FullScreen };
struct KeyTranslation {
  KeyMeaning meaning;
  uint8_t bytes[2];
  int count;
};
// A key press by its SDL scan code, key code and modifiers.
KeyTranslation TranslateKey(int scancode, int32_t sym, uint16_t mod);
// The code page 866 bytes of typed text; characters it cannot hold and control
// characters are dropped.
std::string TextInputBytes(const char* utf8);
