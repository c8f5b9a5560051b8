// SPDX-License-Identifier: MIT
// The log of every call that the program makes of the platform, one a line.
#pragma once

#include <string>
#include <vector>

// Logs one call, printf-style ("Line %d %d %d %d"); does nothing unless logging is on.
void LogCall(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether calls are being logged.
bool CallLogEnabled();
// Starts logging into memory (and, with a path, streaming to that file).
void CallLogStart(const char* path = nullptr);
// Starts logging into the file only, keeping nothing in memory (the runner's
// way: a picture may make a million calls); false when the file cannot be opened.
bool CallLogStartFileOnly(const char* path);
// Stops logging and flushes the file.
void CallLogStop();
// Writes what the file has buffered so far.
void CallLogFlush();
// The lines logged since CallLogStart (in memory).
const std::vector<std::string>& CallLogLines();
void CallLogClear();
