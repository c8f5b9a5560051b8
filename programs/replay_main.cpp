// SPDX-License-Identifier: MIT
// The entry point of fieldlines-replay.
#include "programs/replay.h"

int main(int argc, char** argv) { return ReplayMain(argc, argv); }
