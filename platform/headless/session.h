// SPDX-License-Identifier: MIT
// One headless run of a program: against the loaded script, recording what it drew.
#pragma once

#include <string>

// Installs the headless backend and runs program on the script loaded before. Gives
// its exit code (0..255), ScriptExhaustedStatus when it needed input the script no
// longer had, or 70 when it failed (a message naming name on stderr); then stops
// the call log and writes the snapshot when snapshotPath is not empty.
int RunRecorded(const char* name, void (*program)(), const std::string& snapshotPath);
