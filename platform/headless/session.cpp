// SPDX-License-Identifier: MIT
#include "platform/headless/session.h"

#include <cstdio>
#include <exception>

#include "platform/call_log.h"
#include "platform/console.h"
#include "platform/headless/backend.h"
#include "platform/headless/snapshot.h"

// Runs the program and turns its end into a status: a return, a ProgramExit and a std::exception
// all go on to stop the log and take the snapshot.
int RunRecorded(const char* name, void (*program)(), const std::string& snapshotPath) {
  InstallBackend(HeadlessBackend);
  int status = 0;
  try {
    program();
  } catch (const ProgramExit& exit) {
    status = exit.code;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: the program failed: %s\n", name, failure.what());
    status = 70;
  }
  std::fflush(stdout);
  CallLogStop();
  if (!snapshotPath.empty()) HeadlessWriteSnapshot(snapshotPath);
  // Only the low eight bits stay: 256 becomes 0, -1 becomes 255.
  return status & 0xFF;
}
