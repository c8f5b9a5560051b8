// SPDX-License-Identifier: MIT
// fieldlines-replay's whole run: its options, the script, the program, the outputs.
#pragma once

// Parses the options and the script, runs the program and gives the exit status.
int ReplayMain(int argc, char** argv);
