// SPDX-License-Identifier: MIT
// The script format of the headless runner: one event a line.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cp866.h"
#include "platform/pc_keys.h"
#include "platform/headless/script.h"

namespace {

// Turns script text into the events that the headless backend later runs, and gives up at the
// first bad line. ParseScript cuts the text into lines and hands each to ParseLine, which chooses
// a rule by the first word, checks the arguments with SplitWords and ParseNumber, and appends at
// most one event. A helper that fails leaves its reason in problem, and ParseScript puts the file
// name and line number in front of it. Nothing runs here, but keys are already turned into
// keyboard-buffer bytes.
struct KeyName {
  const char* name;
  int byte;      // the character, or 0 for a key without one
  int scanCode;  // for a key without a character
};

using namespace pc_key;
// Names match exactly, case included. A zero byte marks a key that queues two bytes: f3 gives 0
// and then F1 + 2.
constexpr KeyName KeyNames[] = {
    {"enter", Enter, 0},    {"esc", Escape, 0},     {"backspace", Backspace, 0}, {"tab", Tab, 0},
    {"space", Space, 0},    {"up", 0, Up},          {"down", 0, Down},           {"left", 0, Left},
    {"right", 0, Right},    {"home", 0, Home},      {"end", 0, End},             {"pgup", 0, PageUp},
    {"pgdn", 0, PageDown},  {"ins", 0, Insert},     {"del", 0, Delete},          {"f1", 0, F1},
    {"f2", 0, F1 + 1},      {"f3", 0, F1 + 2},      {"f4", 0, F1 + 3},           {"f5", 0, F1 + 4},
    {"f6", 0, F1 + 5},      {"f7", 0, F1 + 6},      {"f8", 0, F1 + 7},           {"f9", 0, F1 + 8},
    {"f10", 0, F10},
};

// The words of text, separated by spaces and tabs.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t position = 0;
  for (;;) {
    // Skipping the whole run of blanks first means that no word is ever empty, so ParseLine can
    // read arg[0] without a check.
    const size_t start = text.find_first_not_of(" \t", position);
    if (start == std::string::npos) return words;
    const size_t end = text.find_first_of(" \t", start);
    words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return words;
    position = end;
  }
}

// A decimal number of plain digits (an optional minus sign) in the range; the
// message says what is wrong.
bool ParseNumber(const std::string& word, const char* what, long low, long high, long& value,
                 std::string& problem) {
  // A lone minus keeps i at 0 and then fails the digit check.
  size_t i = (word.size() > 1 && word[0] == '-') ? 1 : 0;
  if (i == word.size() || word.size() > 12) {
    problem = "malformed " + std::string(what) + " '" + word + "'";
    return false;
  }
  for (size_t k = i; k < word.size(); ++k) {
    if (word[k] < '0' || word[k] > '9') {
      problem = "malformed " + std::string(what) + " '" + word + "'";
      return false;
    }
  }
  // At most 12 characters get here. Where long has 32 bits, strtol clamps a larger value to the
  // end of its range, which the check below still refuses for the limits used in this file.
  value = std::strtol(word.c_str(), nullptr, 10);
  if (value < low || value > high) {
    problem = std::string(what) + " " + word + " out of range " + std::to_string(low) + ".." +
              std::to_string(high);
    return false;
  }
  return true;
}

// Gives true without an event for a blank line, a comment or a type line with no text. On false,
// problem is set and events is unchanged.
bool ParseLine(const std::string& raw, int lineNumber, std::vector<ScriptEvent>& events,
               std::string& problem) {
  std::string line = raw;
  // Lines are split at the newline only, so a CRLF file leaves a carriage return that would become
  // part of a type line's text.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] == '#') return true;
  const size_t wordEnd = line.find_first_of(" \t", start);
  const std::string word = line.substr(start, wordEnd == std::string::npos ? std::string::npos
                                                                           : wordEnd - start);
  const std::string rest = wordEnd == std::string::npos ? std::string() : line.substr(wordEnd);
  ScriptEvent event{};
  event.line = lineNumber;

  if (word == "type") {
    // The text is the rest of the line after one space, spaces kept.
    std::string text = rest.empty() ? std::string() : rest.substr(1);
    const Cp866Conversion converted = ConvertToCp866(text);
    if (converted.outcome == Cp866Conversion::MalformedUtf8) {
      problem = "invalid UTF-8 in text";
      return false;
    }
    if (converted.outcome == Cp866Conversion::NoByte) {
      problem = "character " + NameCharacter(converted.character) + " has no code page 866 byte";
      return false;
    }
    event.kind = ScriptEvent::KeyLine;
    event.bytes.assign(converted.bytes.begin(), converted.bytes.end());
    if (!event.bytes.empty()) events.push_back(event);
    return true;
  }

  const std::vector<std::string> args = SplitWords(rest);
  auto wantArgs = [&](size_t n, const char* usage) {
    if (args.size() == n) return true;
    problem = std::string("expected '") + usage + "'";
    return false;
  };

  if (word == "mouse") {
    if (!wantArgs(3, "mouse X Y BUTTONS")) return false;
    long x = 0, y = 0, buttons = 0;
    if (!ParseNumber(args[0], "x", 0, 639, x, problem) ||
        !ParseNumber(args[1], "y", 0, 349, y, problem) ||
        !ParseNumber(args[2], "buttons", 0, 7, buttons, problem)) {
      return false;
    }
    event.kind = ScriptEvent::MouseLine;
    event.sample = MouseSample{static_cast<int16_t>(x), static_cast<int16_t>(y),
                               static_cast<int16_t>(buttons)};
  } else if (word == "key") {
    // wantArgs adds the outer quotes, so the message reads: expected 'key CODE' or 'key NAME'.
    if (!wantArgs(1, "key CODE' or 'key NAME")) return false;
    event.kind = ScriptEvent::KeyLine;
    const std::string& arg = args[0];
    // A number is the byte itself: key 5 queues byte 5, while the character 5 needs key 53. A
    // leading minus comes here too, so key -1 is reported as out of range, not as an unknown name.
    if ((arg[0] >= '0' && arg[0] <= '9') || arg[0] == '-') {
      long code = 0;
      if (!ParseNumber(arg, "key code", 0, 255, code, problem)) return false;
      event.bytes.push_back(static_cast<uint8_t>(code));
    } else {
      const KeyName* found = nullptr;
      for (const KeyName& key : KeyNames) {
        if (arg == key.name) found = &key;
      }
      if (found == nullptr) {
        problem = "unknown key name '" + arg + "'";
        return false;
      }
      event.bytes.push_back(static_cast<uint8_t>(found->byte));
      if (found->byte == 0) event.bytes.push_back(static_cast<uint8_t>(found->scanCode));
    }
  } else if (word == "break") {
    if (!wantArgs(0, "break")) return false;
    event.kind = ScriptEvent::BreakLine;
  } else if (word == "snapshot") {
    // The path is a single word, so a file name with a space counts as two arguments and is
    // refused.
    if (!wantArgs(1, "snapshot FILE.png")) return false;
    event.kind = ScriptEvent::SnapshotLine;
    event.path = args[0];
  } else if (word == "save-setup" || word == "open-setup") {
    if (!wantArgs(1, word == "save-setup" ? "save-setup FILE" : "open-setup FILE")) return false;
    event.kind = word == "save-setup" ? ScriptEvent::SaveSetupLine : ScriptEvent::OpenSetupLine;
    event.path = args[0];
  } else {
    problem = "unknown word '" + word + "'";
    return false;
  }
  events.push_back(event);
  return true;
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& name,
                 std::vector<ScriptEvent>& events, std::string& error) {
  std::vector<ScriptEvent> parsed;
  int lineNumber = 0;
  size_t position = 0;
  // A final newline starts no extra line: for one letter and a newline, position becomes 2, the
  // size, and the loop ends.
  while (position < text.size()) {
    size_t end = text.find('\n', position);
    if (end == std::string::npos) end = text.size();
    ++lineNumber;
    std::string problem;
    if (!ParseLine(text.substr(position, end - position), lineNumber, parsed, problem)) {
      error = name + ":" + std::to_string(lineNumber) + ": " + problem;
      return false;
    }
    position = end + 1;
  }
  // The caller's list is replaced only after every line has parsed, so a failed parse leaves it as
  // it was.
  events = std::move(parsed);
  return true;
}
