// SPDX-License-Identifier: MIT
// The log of the program's calls of the platform: one line a call, streamed to a
// file (a picture may make a million Line calls) and kept in memory when asked.
#include "platform/call_log.h"

#include <cstdarg>
#include <cstdio>

namespace {

bool enabled = false;
bool keepLines = false;
FILE* file = nullptr;
std::vector<std::string> lines;

void OpenFile(const char* path) {
  if (path == nullptr) return;
  file = std::fopen(path, "w");
}

}  // namespace

void LogCall(const char* format, ...) {
  if (!enabled) return;
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::string line;
  if (n >= 0 && static_cast<size_t>(n) < sizeof buffer) {
    line.assign(buffer, static_cast<size_t>(n));
  } else if (n >= 0) {  // a long text: format again into a buffer of the right size
    line.resize(static_cast<size_t>(n) + 1);
    va_start(args, format);
    std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    line.resize(static_cast<size_t>(n));
  }
  if (file != nullptr) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
  }
  if (keepLines) lines.push_back(std::move(line));
}

bool CallLogEnabled() { return enabled; }

void CallLogStart(const char* path) {
  CallLogStop();
  OpenFile(path);
  enabled = true;
  keepLines = true;
}

bool CallLogStartFileOnly(const char* path) {
  CallLogStop();
  OpenFile(path);
  if (file == nullptr) return false;
  enabled = true;
  keepLines = false;
  return true;
}

void CallLogStop() {
  if (file != nullptr) {
    std::fclose(file);
    file = nullptr;
  }
  enabled = false;
}

void CallLogFlush() {
  if (file != nullptr) std::fflush(file);
}

const std::vector<std::string>& CallLogLines() { return lines; }

void CallLogClear() { lines.clear(); }
