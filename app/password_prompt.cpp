// SPDX-License-Identifier: MIT
// The password prompt: keys compared one at a time with the first argument.
#include "app/password_prompt.h"

#include <cstddef>
#include <string>

#include "app/bold_text.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/hint.h"
#include "platform/mouse.h"
#include "platform/saved_rect.h"
#include "platform/text.h"
#include "platform/texts_table.h"

namespace {

// Rising from 100 Hz to 300 Hz and falling back, 15 ms a step: 402 steps.
void SoundSiren() {
  for (int f = 100; f <= 300; ++f) {
    Tone(f);
    Delay(15);
  }
  for (int f = 300; f >= 100; --f) {
    Tone(f);
    Delay(15);
  }
  Silence();
}

// Overwrites the copy of the password before its memory is given back.
void Wipe(std::string& text) {
  volatile char* p = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

}  // namespace

bool AskPassword() {
  if (ParamCount() == 0) return true;  // no password: nothing drawn, no key read

  const std::string label = TextCp866(TextId::PasswordLabel);
  MouseHide();
  SaveRect(150, 165, 505, 200);
  SetFillStyle(SolidFill, 0);
  Bar(160, 170, 500, 195);  // the shadow
  SetFillStyle(SolidFill, 7);
  Bar(150, 165, 490, 185);
  // The small font justified left and top, as the mode header left it.
  SetColor(4);
  DrawBoldText(153, 167, label);
  TellHint(Hint::Password);

  // The password never reaches the log or the screen: only the keys typed are seen.
  std::string password = ParamStr(1);
  const int length = static_cast<int>(password.size());
  bool refused = false;
  for (int i = 1; i <= length; ++i) {
    // Compared byte for byte: case matters and no key is special. The keyboard
    // buffer is never emptied, so keys typed earlier count here.
    const unsigned char key = ReadKey();
    if (key != static_cast<unsigned char>(password[i - 1])) {
      TellHint(Hint::WrongPassword);
      SoundSiren();
      refused = true;
      break;
    }
    // Placed by the formula for any length, past the box as well.
    DrawBoldText(12 * i + 223, 167, "*");
  }
  Wipe(password);

  // Restored at once after the last matching key: no Enter is awaited.
  RestoreRect(150, 165);
  MouseShow();
  return !refused;
}
