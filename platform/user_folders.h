// SPDX-License-Identifier: MIT
// Where a program without a file dialog puts what the user saves: the user's own
// folders as the XDG user directories name them, and dated names that are free.
#pragma once

#include <ctime>
#include <string>
#include <vector>

// The user's folder of the XDG key ("DOCUMENTS", "PICTURES") from
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs); without an entry,
// ~/Documents or ~/Pictures when it exists; the home folder when nothing better does.
std::string UserFolder(const char* key);
// "folder/fieldlines-YYYY-MM-DD-HHMMSS" at the local time when: the stem of a dated
// name, "-2", "-3"... added until no file stem + ending exists for any of endings.
std::string FreeDatedStem(const std::string& folder, std::time_t when, const std::vector<std::string>& endings);
