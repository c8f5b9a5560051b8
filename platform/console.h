// SPDX-License-Identifier: MIT
// Console services: speaker, delays, keyboard, text screen, command line, heap
// blocks and the end of the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Thrown by EndProgram; the entry point of each backend catches it and exits with code.
struct ProgramExit {
  int code;
};

// Starts a steady tone of hz; 18 Hz or less is ignored.
void Tone(int hz);
// Stops the tone.
void Silence();
// Waits ms milliseconds.
void Delay(int ms);
// Waits for a key and returns its code page 866 byte, without echo; a key without
// a character gives 0, and its scan code comes with the next read. Ctrl-Break
// pending ends the program with 255 after writing "^C".
uint8_t ReadKey();
// Reads keys up to Enter and discards them, echoing printable ones onto the screen.
void ReadLine();
// Clears the text screen (after CloseGraph).
void ClearText();
// The number of command-line arguments.
int ParamCount();
// Argument i (1-based), code page 866 bytes; empty when i is out of range.
std::string ParamStr(int i);
// Allocates a heap block of size bytes; an exhausted heap is run-time error 203.
void* GetMem(uint16_t size);
// Releases a block from GetMem, with its size.
void FreeMem(void* block, uint16_t size);
// Ends the program with an exit code.
[[noreturn]] void EndProgram(int code);
// Ends the program with "Runtime error NNN at SSSS:OOOO." and NNN as the exit code.
[[noreturn]] void RunError(int code);

// What the backends feed in and configure.
// Sets the command line the program sees (code page 866 arguments).
void SetCommandLine(const std::vector<std::string>& arguments);
// Puts a byte into the keyboard buffer.
void KeyBufferPush(uint8_t byte);
// Puts a key without a character into the buffer: 0, then its scan code.
void KeyBufferPushExtended(uint8_t scanCode);
// Whether the keyboard buffer holds a byte.
bool KeyBufferEmpty();
// Records a Ctrl-Break; the next key read ends the program.
void SignalBreak();
bool BreakPending();
// Limits the heap that GetMem hands out (bytes); a negative value means no limit.
void SetHeapLimit(long bytes);
// Resets every console state to its start (keyboard, break, heap, text cursor).
void ResetConsole();
// What has been written to the text screen since the start, for the runner and tests.
const std::string& TextScreenOutput();
// Writes text to the text screen.
void WriteText(const std::string& text);
// Draws the 8 x 14 console glyph of byte into the cell (8 x column, 14 x row): its
// pixels in colour, the rest of the cell black. Not a call of the program: not logged.
void DrawConsoleChar(int column, int row, uint8_t byte, uint8_t colour);
// Bytes handed out by GetMem and not yet released.
long HeapInUse();
