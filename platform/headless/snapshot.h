// SPDX-License-Identifier: MIT
// The runner's snapshots of the screen.
#pragma once

#include <string>

// Writes the screen as a PNG; false (with a message on stderr) when it cannot.
bool HeadlessWriteSnapshot(const std::string& path);
