// SPDX-License-Identifier: MIT
// ChargeSetup files on disk: read, checked and written whole.
#pragma once

#include <string>

#include "charges/setup_format.h"

// Reads and parses the setup file at path. On failure gives false and
// "PATH:LINE: what is wrong" (or "PATH: cannot read: reason" when there is no
// line to name), leaving setup alone.
bool ReadSetupFile(const std::string& path, ChargeSetup& setup, std::string& error);
// Writes setup to path whole; without overwrite an existing file is refused. On
// failure gives false and "PATH: reason".
bool WriteSetupFile(const std::string& path, const ChargeSetup& setup, bool overwrite, std::string& error);

// The two setup actions of the programs (platform/setup_actions.h): the setup at
// path into the charge table (unchanged on failure), and the table into path.
bool OpenSetupIntoChargeTable(const std::string& path, std::string& error);
bool SaveChargeTable(const std::string& path, bool overwrite, std::string& error);
