// SPDX-License-Identifier: MIT
// The desktop's own file chooser for opening a setup, run as a program of its own
// (zenity or kdialog), since the window has no toolkit to draw one.
#pragma once

#include <string>

// Starts a chooser for a setup file, in folder, titled in the interface language
// (on the program's thread); the chosen path is handed to chosen from another
// thread. False when no chooser is installed; true when one is open already.
bool StartFileChooser(const std::string& folder, void (*chosen)(const std::string& path));
// Closes a chooser still open and waits for its thread (the program ends).
void StopFileChooser();
