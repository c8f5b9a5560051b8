// SPDX-License-Identifier: MIT
// Runs the built fieldlines-replay as a subprocess, for end-to-end tests.
//
//   #include "tests/replay_harness.h"
//
//   ReplayResult r = RunReplay("key enter\nmouse 100 100 1\nmouse 100 100 0\n",
//                              {"пароль"});                   // the program's arguments
//   EXPECT_EQ(r.status, 3);                                   // script used up
//   EXPECT_EQ(r.Pixel(100, 100), 15);                         // colour index 0..15
//   EXPECT_TRUE(r.HasLogLine("MouseShow"));
//   EXPECT_EQ(r.CountLog("Line "), 42);
//
// The script is written to a temporary file named "script.txt" (messages about it
// name "…/script.txt:LINE"); the snapshot and the log are written next to it and
// read back. ReplayOptions turn on --no-graphics and --heap-limit, or add raw
// options. In CMake: target_link_libraries(<test> PRIVATE replay_harness) and
// add_dependencies(<test> fieldlines-replay).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReplayOptions {
  bool noGraphics = false;
  long heapLimit = -1;                   // --heap-limit when not negative
  bool snapshot = true;                  // pass --snapshot and read the PNG back
  bool log = true;                       // pass --log and read the lines back
  bool useScript = true;                 // pass --script (false: no script option at all)
  std::vector<std::string> rawOptions;   // put before "--" as they are
};

struct ReplayResult {
  int status = -1;                       // exit status; -1 when it did not exit normally
  std::string out;                       // stdout
  std::string err;                       // stderr
  std::vector<std::string> log;          // the log, one call a line
  bool hasSnapshot = false;              // the PNG was written and read back
  std::vector<uint8_t> pixels;           // 640 x 350 colour indices, row by row
  std::string scriptPath;                // where the script was written

  // Colour index at (x, y); -1 without a snapshot or outside the screen.
  int Pixel(int x, int y) const;
  // Pixels of colour c inside (x1, y1)-(x2, y2), both corners included.
  int CountColor(int c, int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 349) const;
  // Whether a log line equals text.
  bool HasLogLine(const std::string& text) const;
  // Log lines that start with prefix.
  int CountLog(const std::string& prefix) const;
  // Index of the first log line equal to text at or after from; -1 when none.
  int FindLog(const std::string& text, int from = 0) const;
};

// Runs fieldlines-replay with the script text and the program's arguments (after
// "--"), waits for it, and gives what it left behind.
ReplayResult RunReplay(const std::string& scriptText, const std::vector<std::string>& args = {},
                       const ReplayOptions& options = {});

// Reads a 640 x 350 PNG in the standard palette back as colour indices; false when
// the file is missing, of another size, or has a colour outside the palette.
bool ReadSnapshotPng(const std::string& path, std::vector<uint8_t>& pixels, std::string& error);

// Reads any 640 x 350 PNG as 8-bit RGB, three bytes a pixel, row by row.
bool ReadRgbPng(const std::string& path, std::vector<uint8_t>& rgb, std::string& error);

// The path of the built fieldlines-replay.
std::string ReplayBinary();
