// SPDX-License-Identifier: MIT
// The program's command line from the host's UTF-8 arguments.
#include "platform/command_line.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/cp866.h"

namespace {

// One of the texts table's messages with its parts filled in.
std::string Message(TextId id, Language language, const std::string& a, const std::string& b,
                    const std::string& c = "", const std::string& d = "") {
  // snprintf cuts the message at 1023 bytes, so a very long host argument is shown shortened.
  // Parts that the format does not ask for are ignored.
  char text[1024];
  std::snprintf(text, sizeof text, Text(id, language), a.c_str(), b.c_str(), c.c_str(), d.c_str());
  return text;
}

}  // namespace

bool ConvertCommandLine(const std::vector<std::string>& hostArguments,
                        std::vector<std::string>& arguments, std::string& error, Language language) {
  // Collected apart from arguments, so that a failure in a later element leaves the caller's list
  // as it was.
  std::vector<std::string> result;
  for (const std::string& host : hostArguments) {
    // The first argument the program will see from this element tells what to call it.
    const std::string what = Text(result.empty() ? TextId::ArgumentPassword : TextId::ArgumentOther, language);
    const Cp866Conversion converted = ConvertToCp866(host);
    if (converted.outcome == Cp866Conversion::MalformedUtf8) {
      error = Message(TextId::ArgumentNotUtf8, language, what, host);
      return false;
    }
    if (converted.outcome == Cp866Conversion::NoByte) {
      error = Message(TextId::ArgumentNotCp866, language, what, host, NameCharacter(converted.character));
      return false;
    }
    std::string current;
    for (char b : converted.bytes) {
      // The cast keeps the bytes from 0x80 up, which are negative where char is signed, above 32.
      // An element "ab", two spaces, "cd" gives "ab" and "cd": the second space finds current
      // empty and adds nothing.
      if (static_cast<uint8_t>(b) > 32) {
        current.push_back(b);
      } else if (!current.empty()) {
        result.push_back(current);
        current.clear();
      }
    }
    // The end of an element also ends a run, so an argument never joins text from two elements.
    if (!current.empty()) result.push_back(current);
  }
  arguments = std::move(result);
  return true;
}

bool InstallCommandLine(const char* program, const std::vector<std::string>& hostArguments, Language language) {
  std::vector<std::string> arguments;
  std::string error;
  if (!ConvertCommandLine(hostArguments, arguments, error, language)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
  }
  // Reached only when every element converted: the console gets the whole command line or none of
  // it.
  SetCommandLine(arguments);
  return true;
}
