// SPDX-License-Identifier: MIT
// The programs' command lines in one convention: long options parsed by
// getopt_long (--name=value or --name value; "--" ends the options), from one table
// a program that also writes its --help.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/texts_table.h"

// One option, --NAME, with a value when value is set.
struct Option {
  const char* name;   // without the dashes
  const char* value;  // the value's name in --help; nullptr for an option without one
  const char* help;   // its line in --help
  // Takes the value ("" for an option without one); gives a message to refuse it, or
  // "". Not needed for "help" and "version", which the parser answers itself.
  std::function<std::string(const std::string& value)> take;
};

struct CommandLine {
  const char* program;          // the name in messages and in --version
  std::string usage;            // --help before the options' lines
  std::vector<Option> options;  // in the order of --help
  std::string notes;            // --help after the options' lines
  std::string refusalHint;      // the line after the message that refuses an option
  // Options end at the first operand (the rest is another program's command line);
  // otherwise they may stand anywhere before "--".
  bool optionsFirst = false;
  Language language = Language::English;  // of the parser's own messages
};

enum class ParseOutcome {
  Run,      // the options are taken; run with the operands
  Exit,     // --help or --version printed: exit with status 0
  Refused,  // a wrong option or value, named on stderr: exit with status 2
};

// Parses argv against the table: takes the options and leaves the operands (the
// arguments that are no option) in operands. Anything that starts with '-' and is
// no option of the table is refused, unless it stands after "--".
ParseOutcome ParseCommandLine(const CommandLine& line, int argc, char** argv,
                              std::vector<std::string>& operands);

// The --help text: usage, one aligned line an option, notes.
std::string HelpText(const CommandLine& line);

// The --version text: the name and version, the copyright and the licence.
std::string VersionText(const char* program);
