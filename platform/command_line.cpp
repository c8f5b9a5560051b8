// The program's command line from the host's UTF-8 arguments.
#include "platform/command_line.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/cp866.h"

bool ConvertCommandLine(const std::vector<std::string>& hostArguments,
                        std::vector<std::string>& arguments, std::string& error) {
  std::vector<std::string> result;
  for (const std::string& host : hostArguments) {
    // The first argument the program will see from this element tells what to call it.
    const std::string what = result.empty() ? "the password" : "the argument";
    const Cp866Conversion converted = ConvertToCp866(host);
    if (converted.outcome == Cp866Conversion::MalformedUtf8) {
      error = what + " '" + host + "' is not valid UTF-8";
      return false;
    }
    if (converted.outcome == Cp866Conversion::NoByte) {
      error = what + " '" + host + "' contains " + NameCharacter(converted.character) +
              ", which code page 866 cannot hold";
      return false;
    }
    std::string current;
    for (char b : converted.bytes) {
      if (static_cast<uint8_t>(b) > 32) {
        current.push_back(b);
      } else if (!current.empty()) {
        result.push_back(current);
        current.clear();
      }
    }
    if (!current.empty()) result.push_back(current);
  }
  arguments = std::move(result);
  return true;
}

bool InstallCommandLine(const char* program, const std::vector<std::string>& hostArguments) {
  std::vector<std::string> arguments;
  std::string error;
  if (!ConvertCommandLine(hostArguments, arguments, error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
  }
  SetCommandLine(arguments);
  return true;
}
