// SPDX-License-Identifier: MIT
// The program's setup actions, as the backends reach them.
#include "platform/setup_actions.h"

namespace {

// Both pointers start null, which the two functions below test before each call.
SetupActions installed;

}  // namespace

void InstallSetupActions(const SetupActions& actions) { installed = actions; }

bool OpenSetup(const std::string& path, std::string& error) {
  if (installed.open == nullptr) {
    error = "this program opens no setups";
    return false;
  }
  if (!installed.open(path, error)) return false;
  // The new table is already in place here, so a call ends in false or in this throw, never in
  // true.
  throw ProgramRestart{};
}

bool SaveSetup(const std::string& path, bool overwrite, std::string& error) {
  if (installed.save == nullptr) {
    error = "this program saves no setups";
    return false;
  }
  return installed.save(path, overwrite, error);
}
