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
// Stops logging and flushes the file.
void CallLogStop();
// The lines logged since CallLogStart (in memory).
const std::vector<std::string>& CallLogLines();
void CallLogClear();
