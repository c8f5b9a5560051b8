// SPDX-License-Identifier: MIT
// The one console service the command line hands its result to; the fuzz target
// checks the conversion, not the console.
#include <string>
#include <vector>

#include "platform/console.h"

void SetCommandLine(const std::vector<std::string>&) {}
