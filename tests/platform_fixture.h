// SPDX-License-Identifier: MIT
// A fixture for in-process tests of the platform: the headless backend with a
// script given as text, every device at its start, the call log in memory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/call_log.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/backend.h"
#include "platform/mouse.h"

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHeadless();
    ResetConsole();
    ResetMouse();
    CallLogStart();
    CallLogClear();
  }
  void TearDown() override {
    CallLogStop();
    CallLogClear();
    ResetHeadless();
    ResetConsole();
  }
  void Script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(HeadlessLoadScript(text, "test.txt", error)) << error;
  }
  // Runs an action that must end the program; gives its exit code (-1 if it returned).
  template <typename Action>
  int ExitCodeOf(Action action) {
    try {
      action();
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
    return -1;
  }
};

// The same, with graphics started as the program starts them and the log cleared of it.
class GraphicsPlatformTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ResetGraphics();
    int16_t driver = VGA, mode = VGAMed;
    InitGraph(driver, mode, "");
    CallLogClear();
  }
  void TearDown() override {
    ResetGraphics();
    PlatformTest::TearDown();
  }
};
