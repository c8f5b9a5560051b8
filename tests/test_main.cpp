// The tests' main: the platform services run against the headless backend.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"

int main(int argc, char** argv) {
  InstallBackend(HeadlessBackend);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
