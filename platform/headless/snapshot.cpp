// SPDX-License-Identifier: MIT
// The runner's snapshots of the screen.
#include <cstdio>

#include "platform/headless/snapshot.h"
#include "platform/png_snapshot.h"

bool HeadlessWriteSnapshot(const std::string& path) {
  if (WritePngSnapshot(path.c_str())) return true;
  std::fprintf(stderr, "fieldlines-replay: cannot write snapshot '%s'\n", path.c_str());
  return false;
}
