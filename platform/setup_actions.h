// SPDX-License-Identifier: MIT
// What the user does with setups from outside the picture (the window's keys and
// drops, the runner's script lines). The platform knows no charges: the program
// installs how a setup is read into its table and how the table is written.
#pragma once

#include <string>

struct SetupActions {
  // Reads the setup at path into the charge table; false with "PATH:LINE: what is
  // wrong" and the table unchanged when it cannot.
  bool (*open)(const std::string& path, std::string& error) = nullptr;
  // Writes the charge table to path whole; without overwrite an existing file is
  // refused. False with the reason when it cannot.
  bool (*save)(const std::string& path, bool overwrite, std::string& error) = nullptr;
};

// Thrown once a setup was opened: the program unwinds to its main routine, which
// starts again at the editor with the new table.
struct ProgramRestart {};

// Installs the program's actions (a program without them opens and saves nothing).
void InstallSetupActions(const SetupActions& actions);
// Opens the setup at path and throws ProgramRestart; gives false with the message
// when it cannot be read, nothing changed.
bool OpenSetup(const std::string& path, std::string& error);
// Writes the current table to path; false with the message when it cannot.
bool SaveSetup(const std::string& path, bool overwrite, std::string& error);
