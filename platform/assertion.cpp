// SPDX-License-Identifier: MIT
#include "platform/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace {

#ifdef FIELDLINES_ASSERTIONS
bool active = true;
#else
bool active = false;
#endif

}  // namespace

bool AssertionsActive() { return active; }

void SetAssertionsActive(bool value) { active = value; }

void AssertionFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
  // stderr is never fully buffered, so the message is written before abort ends the program, which
  // runs no destructors or exit handlers.
  std::abort();
}
