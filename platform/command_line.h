// SPDX-License-Identifier: MIT
// The program's command line from the UTF-8 arguments of the host: converted to
// code page 866 and cut into arguments that are maximal runs of characters above
// code 32 (no quoting: an element with spaces gives several arguments, an empty
// one none).
#pragma once

#include <string>
#include <vector>

#include "platform/texts_table.h"

// Converts host arguments (UTF-8) into the program's arguments. On a character that
// code page 866 cannot hold, or on malformed UTF-8, gives false and a message
// naming the argument and the character, in the given language.
bool ConvertCommandLine(const std::vector<std::string>& hostArguments,
                        std::vector<std::string>& arguments, std::string& error,
                        Language language = Language::English);

// Converts and hands the arguments to the console services (SetCommandLine). On
// failure writes "PROGRAM: MESSAGE" to stderr and gives false; the caller then
// exits with status 2 before the program runs.
bool InstallCommandLine(const char* program, const std::vector<std::string>& hostArguments,
                        Language language = Language::English);
