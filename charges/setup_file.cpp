// SPDX-License-Identifier: MIT
// ChargeSetup files on disk.
#include "charges/setup_file.h"

#include "platform/whole_file.h"

namespace {

// Thirty charges and plenty of comments fit many times over; anything larger is
// not a setup.
constexpr size_t MaxSetupFileBytes = 1 << 20;

}  // namespace

bool ReadSetupFile(const std::string& path, ChargeSetup& setup, std::string& error) {
  std::string text, problem;
  if (!ReadWholeFile(path, MaxSetupFileBytes, text, problem)) {
    error = path + ": " + problem;
    return false;
  }
  return ParseSetupText(text, path, setup, error);
}

bool WriteSetupFile(const std::string& path, const ChargeSetup& setup, bool overwrite, std::string& error) {
  std::string problem;
  if (!WriteWholeFile(path, FormatSetupText(setup), overwrite, problem)) {
    error = path + ": " + problem;
    return false;
  }
  return true;
}

bool OpenSetupIntoChargeTable(const std::string& path, std::string& error) {
  ChargeSetup setup;
  if (!ReadSetupFile(path, setup, error)) return false;
  PutSetupInChargeTable(setup);
  return true;
}

bool SaveChargeTable(const std::string& path, bool overwrite, std::string& error) {
  return WriteSetupFile(path, SetupFromChargeTable(), overwrite, error);
}
