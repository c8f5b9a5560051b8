// SPDX-License-Identifier: MIT
// Long options by getopt_long, from a program's table.
#include "programs/options.h"

#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "numbers/extended.h"

#ifndef FIELDLINES_VERSION
#define FIELDLINES_VERSION "0"
#endif

namespace {

// getopt_long's value for the option at index i: above every character.
constexpr int FirstOptionValue = 256;

// The option --word names (its whole name or a prefix of only one), or nullptr; a
// prefix of several sets ambiguous.
const Option* Find(const CommandLine& line, const std::string& word, bool& ambiguous) {
  ambiguous = false;
  const Option* found = nullptr;
  int prefixes = 0;
  for (const Option& option : line.options) {
    if (word == option.name) return &option;
    if (std::strncmp(option.name, word.c_str(), word.size()) == 0) {
      found = &option;
      ++prefixes;
    }
  }
  ambiguous = prefixes > 1;
  return prefixes == 1 ? found : nullptr;
}

ParseOutcome Refuse(const CommandLine& line, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", line.program, message.c_str());
  if (!line.refusalHint.empty()) std::fprintf(stderr, "%s\n", line.refusalHint.c_str());
  return ParseOutcome::Refused;
}

// What getopt_long does not refuse: a word with one dash (no option has a short
// form), and "-" itself. Looks where options may stand, skipping the value that
// follows an option given as --NAME VALUE.
bool FindSingleDash(const CommandLine& line, int argc, char** argv, std::string& word) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--") return false;
    if (argument.rfind("--", 0) == 0) {
      bool ambiguous = false;
      const Option* option = Find(line, argument.substr(2), ambiguous);
      if (option != nullptr && option->value != nullptr) ++i;
      continue;
    }
    if (argument.rfind('-', 0) == 0) {
      word = argument;
      return true;
    }
    if (line.optionsFirst) return false;
  }
  return false;
}

// A message of the parser's own, in the line's language, naming what.
std::string Message(const CommandLine& line, TextId id, const std::string& what) {
  char text[512];
  std::snprintf(text, sizeof text, Text(id, line.language), what.c_str());
  return text;
}

size_t DisplayWidth(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // UTF-8 lead bytes
  }));
}

}  // namespace

ParseOutcome ParseCommandLine(const CommandLine& line, int argc, char** argv,
                              std::vector<std::string>& operands) {
  operands.clear();
  std::string word;
  if (FindSingleDash(line, argc, argv, word)) return Refuse(line, Message(line, TextId::UnknownOption, word));

  std::vector<option> table;
  for (size_t i = 0; i < line.options.size(); ++i) {
    const Option& o = line.options[i];
    table.push_back({o.name, o.value != nullptr ? required_argument : no_argument, nullptr,
                     FirstOptionValue + static_cast<int>(i)});
  }
  table.push_back({nullptr, 0, nullptr, 0});
  // ':' first: a missing value gives ':' instead of a message of getopt's own; '+'
  // stops at the first operand.
  const char* shortOptions = line.optionsFirst ? "+:" : ":";
  opterr = 0;
  optind = 0;  // starts afresh, also when called again in one process
  bool help = false, version = false;
  for (;;) {
    const int c = getopt_long(argc, argv, shortOptions, table.data(), nullptr);
    if (c == -1) break;
    const std::string given = argv[optind - 1];
    const std::string name = given.substr(0, given.find('='));
    if (c == ':' || c == '?') {
      bool ambiguous = false;
      const Option* option = Find(line, name.substr(2), ambiguous);
      if (option != nullptr) {
        return Refuse(line, Message(line, c == ':' ? TextId::OptionNeedsValue : TextId::OptionTakesNoValue, option->name));
      }
      return Refuse(line, Message(line, ambiguous ? TextId::AmbiguousOption : TextId::UnknownOption, name));
    }
    const Option& option = line.options[static_cast<size_t>(c - FirstOptionValue)];
    if (std::strcmp(option.name, "help") == 0) {
      help = true;
    } else if (std::strcmp(option.name, "version") == 0) {
      version = true;
    } else {
      const std::string problem = option.take(optarg != nullptr ? optarg : "");
      if (!problem.empty()) return Refuse(line, problem);
    }
  }
  if (help) {
    std::fputs(HelpText(line).c_str(), stdout);
    return ParseOutcome::Exit;
  }
  if (version) {
    std::fputs(VersionText(line.program).c_str(), stdout);
    return ParseOutcome::Exit;
  }
  for (int i = optind; i < argc; ++i) operands.emplace_back(argv[i]);
  return ParseOutcome::Run;
}

std::string HelpText(const CommandLine& line) {
  std::vector<std::string> forms;
  size_t width = 0;
  for (const Option& option : line.options) {
    std::string form = std::string("--") + option.name;
    if (option.value != nullptr) form += std::string("=") + option.value;
    width = std::max(width, DisplayWidth(form));
    forms.push_back(form);
  }
  std::string text = line.usage;
  for (size_t i = 0; i < forms.size(); ++i) {
    text += "  " + forms[i] + std::string(width - DisplayWidth(forms[i]) + 2, ' ') + line.options[i].help + "\n";
  }
  return text + line.notes;
}

std::string VersionText(const char* program) {
  // The extended arithmetic of the build, for bug reports.
  return std::string(program) + " " + FIELDLINES_VERSION + " (" + ExtendedArithmetic + " extended arithmetic)\n"
         "Copyright (c) 2026 The fieldlines developers\n"
         "Licence: MIT. The fonts built in keep their own terms, given with the licence\n"
         "in share/doc/fieldlines/copyright.\n";
}
