// SPDX-License-Identifier: MIT
// The tests' main: the platform services run against the headless backend.
#include <gtest/gtest.h>

#include "platform/assertion.h"
#include "platform/headless/backend.h"

int main(int argc, char** argv) {
  InstallBackend(HeadlessBackend);
  SetAssertionsActive(true);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
