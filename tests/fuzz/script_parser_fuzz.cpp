// SPDX-License-Identifier: MIT
// Fuzz target: the headless runner's script parser.
//
// Whatever the text, ParseScript either accepts it, with every event inside the
// ranges the format allows, or refuses it with "NAME:LINE: message" naming a line
// of the text and leaves the caller's events as they were. A script is accepted
// exactly when each of its lines is accepted on its own, and the events of the
// whole are the events of the lines in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/script.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SameEvent(const ScriptEvent& a, const ScriptEvent& b) {
  return a.kind == b.kind && a.sample.x == b.sample.x && a.sample.y == b.sample.y &&
         a.sample.buttons == b.sample.buttons && a.bytes == b.bytes && a.path == b.path;
}

int CountLines(const std::string& text) {
  int lines = 0;
  size_t position = 0;
  while (position < text.size()) {
    size_t end = text.find('\n', position);
    if (end == std::string::npos) end = text.size();
    ++lines;
    position = end + 1;
  }
  return lines;
}

void CheckEvent(const ScriptEvent& event, int lines) {
  Check(event.line >= 1 && event.line <= lines);
  switch (event.kind) {
    case ScriptEvent::MouseLine:
      Check(event.sample.x >= 0 && event.sample.x <= 639);
      Check(event.sample.y >= 0 && event.sample.y <= 349);
      Check(event.sample.buttons >= 0 && event.sample.buttons <= 7);
      break;
    case ScriptEvent::KeyLine:
      Check(!event.bytes.empty());
      break;
    case ScriptEvent::BreakLine:
      break;
    case ScriptEvent::SnapshotLine:
    case ScriptEvent::SaveSetupLine:
    case ScriptEvent::OpenSetupLine:
      Check(!event.path.empty());
      Check(event.path.find_first_of(" \t\n") == std::string::npos);
      break;
    default:
      Check(false);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lines = CountLines(text);

  ScriptEvent sentinel{};
  sentinel.kind = ScriptEvent::BreakLine;
  sentinel.line = -7;
  std::vector<ScriptEvent> events{sentinel};
  std::string error;
  const bool ok = ParseScript(text, "fuzz.txt", events, error);
  if (!ok) {
    // Refused: a message naming the file and a line of it, nothing changed.
    Check(events.size() == 1 && events[0].line == -7);
    const std::string prefix = "fuzz.txt:";
    Check(error.compare(0, prefix.size(), prefix) == 0);
    const char* number = error.c_str() + prefix.size();
    char* after = nullptr;
    const long line = std::strtol(number, &after, 10);
    Check(after != number && line >= 1 && line <= lines);
    Check(std::string(after).compare(0, 2, ": ") == 0 && std::string(after).size() > 2);
  } else {
    Check(error.empty());
    int previous = 0;
    for (const ScriptEvent& event : events) {
      CheckEvent(event, lines);
      Check(event.line > previous);  // one event at most a line, in order
      previous = event.line;
    }
  }

  // The same verdict line by line (only for small inputs, to keep the target fast).
  if (size <= 4096) {
    std::vector<ScriptEvent> joined;
    bool allOk = true;
    size_t position = 0;
    while (position < text.size()) {
      size_t end = text.find('\n', position);
      if (end == std::string::npos) end = text.size();
      std::vector<ScriptEvent> one;
      std::string oneError;
      if (!ParseScript(text.substr(position, end - position), "line", one, oneError)) {
        allOk = false;
        break;
      }
      Check(one.size() <= 1);
      for (const ScriptEvent& event : one) joined.push_back(event);
      position = end + 1;
    }
    Check(allOk == ok);
    if (ok) {
      Check(joined.size() == events.size());
      for (size_t k = 0; k < joined.size(); ++k) Check(SameEvent(joined[k], events[k]));
    }
  }
  return 0;
}
