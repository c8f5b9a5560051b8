// SPDX-License-Identifier: MIT
// The user's folders and dated file names in them.
#include "platform/user_folders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace {

// Picks a folder for saved files and a file stem in it that is not yet taken. UserFolder tries the
// configured entry, then the usual folder name, and falls back to Home() when neither is an
// existing folder. FreeDatedStem only looks and creates nothing, so a name can still be taken
// before the caller writes it.
bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a dangling symbolic link still counts as a taken name.
  return lstat(path.c_str(), &info) == 0;
}

std::string Home() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? home : ".";
}

// The value of XDG_<key>_DIR in user-dirs.dirs: "$HOME/..." or an absolute path, quoted.
std::string ConfiguredFolder(const std::string& key) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty XDG_CONFIG_HOME is ignored in favour of .config under home.
  const std::string file =
      (config != nullptr && *config == '/' ? std::string(config) : Home() + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
  const std::string name = "XDG_" + key + "_DIR=";
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, name.size(), name) != 0) continue;
    std::string value = line.substr(name.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // "$HOME/Papers" keeps "/Papers" after the five characters cut; a bare "$HOME" gives home
    // itself.
    if (value.compare(0, 5, "$HOME") == 0) return Home() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return {};
}

}  // namespace

std::string UserFolder(const char* key) {
  const std::string configured = ConfiguredFolder(key);
  // A configured folder that does not exist counts as none.
  if (!configured.empty() && IsFolder(configured)) return configured;
  const std::string k = key;
  const std::string usual = Home() + (k == "DOCUMENTS" ? "/Documents" : k == "PICTURES" ? "/Pictures" : "");
  // Any other key adds nothing to home, so usual equals Home() here.
  if (usual != Home() && IsFolder(usual)) return usual;
  return Home();
}

std::string FreeDatedStem(const std::string& folder, std::time_t when, const std::vector<std::string>& endings) {
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S", &local);
  const std::string base = folder + "/fieldlines-" + date;
  for (int n = 1;; ++n) {
    const std::string stem = n == 1 ? base : base + "-" + std::to_string(n);
    bool free = true;
    // One taken ending rejects the stem for all, so files saved together share a number.
    for (const std::string& ending : endings) free = free && !Exists(stem + ending);
    if (free) return stem;
  }
}
