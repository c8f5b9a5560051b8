// The runner's snapshots of the screen.
#include <cstdio>

#include "platform/headless/headless.h"

bool HeadlessWriteSnapshot(const std::string& path) {
  std::fprintf(stderr, "fieldlines-replay: cannot write snapshot '%s' yet\n", path.c_str());
  return false;
}
