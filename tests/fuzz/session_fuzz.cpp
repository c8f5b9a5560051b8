// SPDX-License-Identifier: MIT
// Fuzz target: whole sessions of the program, in process, against the headless
// backend. The input is read as a compact stream of gestures (presses, holds,
// drags and releases of every mask on the nodes, the menu button, the menu's rows
// or anywhere; keys, the password, Ctrl-Break), with the first byte choosing the
// password, so that coverage guidance steers into the editor, the menu, both
// drawing modes and the password prompt. Every session must end with the script
// used up (3) or one of the program's own exit codes, with no heap block left but
// that of a pop-up still open; anything else aborts, and the sanitizers catch the
// rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/display_flags.h"
#include "app/main_menu.h"
#include "charges/charge_table.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/backend.h"
#include "platform/mouse.h"
#include "platform/saved_rect.h"

namespace {

constexpr size_t MaxEvents = 4000;

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
};

// Code page 866 passwords: one letter, three, Cyrillic, long past the box.
const std::vector<std::string> Passwords = {
    "", "a", "abc", "\x8f\xa0\xe0\xae\xab\xec", "Zz9!", "0123456789abcdefghijklmnopqrstuvwxyz"};

struct Builder {
  std::vector<ScriptEvent> events;
  MouseSample last{320, 250, 0};
  int line = 0;
  bool Full() const { return events.size() >= MaxEvents; }
  void Mouse(int x, int y, int buttons) {
    if (Full()) return;
    ScriptEvent e{};
    e.kind = ScriptEvent::MouseLine;
    e.line = ++line;
    last = MouseSample{static_cast<int16_t>(x < 0 ? 0 : x > 639 ? 639 : x),
                       static_cast<int16_t>(y < 0 ? 0 : y > 349 ? 349 : y),
                       static_cast<int16_t>(buttons & 7)};
    e.sample = last;
    events.push_back(e);
  }
  void Keys(std::vector<uint8_t> bytes) {
    if (Full() || bytes.empty()) return;
    ScriptEvent e{};
    e.kind = ScriptEvent::KeyLine;
    e.line = ++line;
    e.bytes = std::move(bytes);
    events.push_back(e);
  }
  void Break() {
    if (Full()) return;
    ScriptEvent e{};
    e.kind = ScriptEvent::BreakLine;
    e.line = ++line;
    events.push_back(e);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  const std::string& password = Passwords[in.Byte() % Passwords.size()];
  Builder b;
  b.Keys({13});  // the title screen
  while (in.More() && !b.Full()) {
    const uint8_t op = in.Byte();
    switch (op % 16) {
      case 0: case 1: case 2: {  // a press on a node (or its band), any mask
        const int c = 1 + in.Byte() % 31, r = 1 + in.Byte() % 19;
        const int mask = in.Byte();
        b.Mouse(20 * c - 5 + (mask >> 3) % 20 - 10, 18 * r - 4 + (mask >> 5), mask & 7);
        break;
      }
      case 3: case 4: {  // anywhere
        const int x = in.Byte() | ((in.Byte() & 3) << 8), y = in.Byte() | ((in.Byte() & 1) << 8);
        b.Mouse(x, y, in.Byte() & 7);
        break;
      }
      case 5: b.Mouse(b.last.x, b.last.y, 0); break;                       // release
      case 6: for (int k = in.Byte() % 8; k >= 0; --k) b.Mouse(b.last.x, b.last.y, b.last.buttons); break;
      case 7: {                                                            // drag
        const int dx = static_cast<int8_t>(in.Byte()), dy = static_cast<int8_t>(in.Byte());
        b.Mouse(b.last.x + dx, b.last.y + dy, b.last.buttons);
        break;
      }
      case 8: b.Mouse(571 + in.Byte() % 69, 323 + in.Byte() % 27, 1 + in.Byte() % 7); break;
      case 9: {  // a menu pick: press in the box, release on a row
        const int item = in.Byte();
        b.Mouse(207 + (item * 7) % 233, 136 + (item * 3) % 79, 1);
        b.Mouse(207 + (item * 5) % 233, 123 + (item % 80), 1);
        b.Mouse(b.last.x, b.last.y, 0);
        break;
      }
      case 10: b.Keys({in.Byte()}); break;
      case 11: b.Keys({0, in.Byte()}); break;
      case 12: {  // the password, whole or up to a wrong key
        std::vector<uint8_t> keys(password.begin(), password.end());
        const uint8_t cut = in.Byte();
        if (cut & 1 && !keys.empty()) keys.resize(cut / 2 % keys.size()), keys.push_back(cut | 0x80);
        b.Keys(keys);
        break;
      }
      case 13: if (in.Byte() < 8) b.Break(); break;
      case 14: {  // a click at a node or the midpoint of two nodes
        const int c = in.Byte() % 62, r = in.Byte() % 38;
        b.Mouse(10 * c, 9 * r, in.Byte() & 7);
        b.Mouse(b.last.x, b.last.y, 0);
        break;
      }
      default: b.Mouse(b.last.x, b.last.y, b.last.buttons); break;
    }
  }

  ResetHeadless();
  ResetConsole();
  ResetGraphics();
  ResetMouse();
  ResetChargeTable();
  ResetDisplayFlags();
  SetCommandLine(password.empty() ? std::vector<std::string>{}
                                  : std::vector<std::string>{password});
  HeadlessSetScript(std::move(b.events));
  int code = -1;
  try {
    RunProgram();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  if (code != ScriptExhaustedStatus && code != 0 && code != 255) std::abort();
  // The heap holds at most the block of the one pop-up that was open when the session
  // ended; releasing it leaves nothing. More would be a block that a pop-up kept, and
  // a class clicking for a day would run out of heap.
  if (SavedRect.block != nullptr) {
    if (HeapInUse() != SavedRect.size) std::abort();
    FreeMem(SavedRect.block, SavedRect.size);
    SavedRect.block = nullptr;
  }
  if (HeapInUse() != 0) std::abort();
  return 0;
}
