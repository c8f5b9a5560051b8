// SPDX-License-Identifier: MIT
// Console services over the backend: speaker, delays, the keyboard buffer, the
// text screen, the command line, heap blocks and the end of the program.
#include "platform/console.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "numbers/real6.h"
#include "platform/backend.h"
#include "platform/call_log.h"
#include "platform/fonts.h"
#include "platform/picture_record.h"
#include "platform/screen.h"

namespace {

// The longest argument the program sees.
constexpr size_t MaxArgumentLength = 255;

// The console's text cursor, in 8 x 14 character cells of the 80 x 25 text screen.
constexpr int TextColumns = 80;
constexpr int TextRows = 25;

// Everything the console keeps between calls; ResetConsole starts it afresh.
struct ConsoleState {
  std::deque<uint8_t> keyBuffer;
  bool breakPending = false;
  std::vector<std::string> commandLine;
  long heapLimit = -1;
  long heapUsed = 0;
  std::string textScreen;
  int cursorColumn = 0;
  int cursorRow = 0;
  // The cells echoed by the running ReadLine, so that Backspace can take them back.
  std::vector<std::pair<int, int>> echoedCells;
};
ConsoleState console;

void ConsoleEchoHome() {
  console.cursorColumn = 0;
  console.cursorRow = 0;
  console.echoedCells.clear();
}

void ConsoleEchoNewLine() {
  console.cursorColumn = 0;
  if (console.cursorRow < TextRows - 1) ++console.cursorRow;
  console.echoedCells.clear();
}

// The console's text colour: light grey.
constexpr uint8_t TextColor = 7;

// In graphics mode the echo lands on the picture; without graphics there is no
// picture to draw on and the echo is dropped.
void DrawCell(int column, int row, uint8_t byte) {
  if (!GraphicsStarted) return;
  DrawConsoleChar(column, row, byte, TextColor);
  ScreenChanged();
}

void ConsoleEchoChar(uint8_t byte) {
  DrawCell(console.cursorColumn, console.cursorRow, byte);
  console.echoedCells.emplace_back(console.cursorColumn, console.cursorRow);
  if (++console.cursorColumn == TextColumns) {
    console.cursorColumn = 0;
    if (console.cursorRow < TextRows - 1) ++console.cursorRow;
  }
}

void ConsoleEchoBackspace() {
  if (console.echoedCells.empty()) return;
  console.cursorColumn = console.echoedCells.back().first;
  console.cursorRow = console.echoedCells.back().second;
  console.echoedCells.pop_back();
  DrawCell(console.cursorColumn, console.cursorRow, ' ');
}

// Takes the next byte of the keyboard, waiting for one; a pending break ends the
// program as the keyboard services do on Ctrl-Break.
uint8_t NextKeyByte() {
  while (console.keyBuffer.empty() && !console.breakPending) InstalledBackend().waitForKey();
  if (console.breakPending) {
    console.breakPending = false;
    console.keyBuffer.clear();
    WriteText("^C\n");
    EndProgram(255);
  }
  const uint8_t byte = console.keyBuffer.front();
  console.keyBuffer.pop_front();
  return byte;
}

}  // namespace

void Tone(int hz) {
  LogCall("Tone %d", hz);
  if (hz > 18) InstalledBackend().tone(hz);
}

void Silence() {
  LogCall("Silence");
  InstalledBackend().tone(0);
}

void Delay(int ms) {
  LogCall("Delay %d", ms);
  if (ms > 0) InstalledBackend().delay(ms);
}

uint8_t ReadKey() {
  const uint8_t byte = NextKeyByte();
  LogCall("ReadKey %d", byte);
  return byte;
}

void ReadLine() {
  LogCall("ReadLine");
  for (;;) {
    const uint8_t byte = NextKeyByte();
    if (byte == 13) {
      ConsoleEchoNewLine();
      return;
    }
    if (byte == 0) {  // a key without a character: its scan code follows and is dropped
      NextKeyByte();
      continue;
    }
    if (byte == 8) {
      ConsoleEchoBackspace();
    } else if (byte >= 32) {
      ConsoleEchoChar(byte);
    }
  }
}

void ClearText() {
  LogCall("ClearText");
  ConsoleEchoHome();
}

int ParamCount() { return static_cast<int>(console.commandLine.size()); }

std::string ParamStr(int i) {
  if (i < 1 || i > ParamCount()) return {};
  return console.commandLine[static_cast<size_t>(i - 1)].substr(0, MaxArgumentLength);
}

void* GetMem(uint16_t size) {
  if (console.heapLimit >= 0 && console.heapUsed + size > console.heapLimit) RunError(203);
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) RunError(203);
  console.heapUsed += size;
  return block;
}

void FreeMem(void* block, uint16_t size) {
  if (block == nullptr) return;
  std::free(block);
  console.heapUsed -= size;
  if (console.heapUsed < 0) console.heapUsed = 0;
}

void EndProgram(int code) {
  LogCall("Exit %d", code);
  throw ProgramExit{code};
}

void RunError(int code) {
  // The address names the place in the program's code segment where each error
  // is raised; it only has to be the same from run to run.
  const unsigned offset = 0x0100u + static_cast<unsigned>(code & 0xFF) * 0x10u;
  char message[64];
  std::snprintf(message, sizeof message, "Runtime error %03d at 0000:%04X.\n", code & 0xFF,
                offset & 0xFFFFu);
  WriteText(message);
  EndProgram(code);
}

// A real stored out of the six-byte range.
void real6_detail::Overflow() { RunError(205); }

void SetCommandLine(const std::vector<std::string>& arguments) { console.commandLine = arguments; }

void KeyBufferPush(uint8_t byte) { console.keyBuffer.push_back(byte); }

void KeyBufferPushExtended(uint8_t scanCode) {
  console.keyBuffer.push_back(0);
  console.keyBuffer.push_back(scanCode);
}

bool KeyBufferEmpty() { return console.keyBuffer.empty(); }

void SignalBreak() { console.breakPending = true; }

bool BreakPending() { return console.breakPending; }

void SetHeapLimit(long bytes) { console.heapLimit = bytes; }

long HeapInUse() { return console.heapUsed; }

void ResetConsole() { console = ConsoleState{}; }

const std::string& TextScreenOutput() { return console.textScreen; }

void WriteText(const std::string& text) {
  console.textScreen += text;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void DrawConsoleChar(int column, int row, uint8_t byte, uint8_t colour) {
  const uint8_t* glyph = Font8x14[byte];
  for (int r = 0; r < 14; ++r) {
    const int y = 14 * row + r;
    if (y < 0 || y >= ScreenHeight) continue;
    for (int c = 0; c < 8; ++c) {
      const int x = 8 * column + c;
      if (x < 0 || x >= ScreenWidth) continue;
      Screen[y][x] = (glyph[r] & (0x80 >> c)) ? (colour & 15) : 0;
    }
  }
  if (PictureRecording) picture_record::Pixels(8 * column, 14 * row, 8 * column + 7, 14 * row + 13);
  ScreenChanged();
}
