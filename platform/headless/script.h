// SPDX-License-Identifier: MIT
// The headless runner's script: one event a line; blank lines and lines starting
// with '#' are ignored:
//   mouse X Y BUTTONS   one sample of the pointer (X 0..639, Y 0..349, BUTTONS 0..7:
//                       bit 0 left, bit 1 right, bit 2 middle)
//   key CODE | key NAME a key typed: a byte 0..255, or enter esc backspace tab space,
//                       or up down left right home end pgup pgdn ins del f1..f10
//                       (keys without a character: 0 and then their scan code)
//   type TEXT           every character of TEXT (UTF-8, the rest of the line after
//                       one space) typed as a code page 866 key
//   break               Ctrl-Break
//   snapshot FILE.png   writes the screen now
//   save-setup FILE     writes the charge table now as a setup file
//   open-setup FILE     opens a setup file as the window does: the program starts
//                       again at the editor with its table (a file that cannot be
//                       read is reported on stderr and changes nothing)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mouse_sample.h"

struct ScriptEvent {
  enum Kind { MouseLine, KeyLine, BreakLine, SnapshotLine, SaveSetupLine, OpenSetupLine };
  Kind kind;
  int line;                    // 1-based line number in the script
  MouseSample sample;          // MouseLine
  std::vector<uint8_t> bytes;  // KeyLine: the bytes that go into the keyboard buffer
  std::string path;            // SnapshotLine, SaveSetupLine, OpenSetupLine
};

// Parses script text; name is the file name used in messages. On a bad line gives
// false and "NAME:LINE: what is wrong" in error.
bool ParseScript(const std::string& text, const std::string& name,
                 std::vector<ScriptEvent>& events, std::string& error);
