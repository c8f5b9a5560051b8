// SPDX-License-Identifier: MIT
// A file chooser in a program of its own: its standard output is the chosen path.
#include "platform/sdl/file_chooser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/texts_table.h"

// Runs zenity or kdialog as a child process and reads the chosen path from its standard output
// through a pipe. StartFileChooser spawns the child and leaves a thread to read the pipe to its
// end, reap the child and call chosen; StopFileChooser terminates a running child and joins that
// thread. Both functions can join while holding chooserMutex, so chosen must not call either of
// them.
extern char** environ;

namespace {

std::mutex chooserMutex;
std::thread chooser;
// Nonzero from the spawn until the child is reaped. Atomic because the reading thread clears it
// without taking chooserMutex.
std::atomic<pid_t> chooserPid{0};

// Walks the colon-separated folders: "/usr/bin:/bin" tries "/usr/bin" from 0, then "/bin" from 9.
// Empty entries are skipped.
bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// Prefers zenity over kdialog; an empty result means neither was found.
std::vector<std::string> ChooserCommand(const std::string& folder) {
  if (OnPath("zenity")) {
    return {"zenity", "--file-selection", std::string("--title=") + Text(TextId::ChooserTitle), "--filename=" + folder + "/",
            std::string("--file-filter=") + Text(TextId::ChooserSetups) + " (*.fieldlines) | *.fieldlines",
            std::string("--file-filter=") + Text(TextId::ChooserAllFiles) + " | *"};
  }
  if (OnPath("kdialog")) {
    return {"kdialog", "--title", Text(TextId::ChooserTitle), "--getopenfilename", folder,
            std::string("*.fieldlines|") + Text(TextId::ChooserSetups) + " (*.fieldlines)"};
  }
  return {};
}

}  // namespace

bool StartFileChooser(const std::string& folder, void (*chosen)(const std::string& path)) {
  std::lock_guard lock(chooserMutex);
  if (chooserPid != 0) return true;  // one is open already: it is the answer
  // A finished thread stays joinable, and assigning over it would end the process.
  if (chooser.joinable()) chooser.join();
  const std::vector<std::string> command = ChooserCommand(folder);
  if (command.empty()) return false;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  // These pointers borrow from command, which must outlive the spawn.
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end open, the reader would never see end of file.
  close(out[1]);
  if (failed != 0) {
    close(out[0]);
    return false;
  }
  chooserPid = pid;
  chooser = std::thread([fd = out[0], pid, chosen] {
    std::string text;
    char buffer[4096];
    // Reads to the end before waitpid, so a child blocked on a full pipe cannot stall both sides.
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) text.append(buffer, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR) break;
    }
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    chooserPid = 0;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Cancelled, or ended by the program's end: nothing chosen.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty()) chosen(text);
  });
  return true;
}

void StopFileChooser() {
  std::lock_guard lock(chooserMutex);
  const pid_t pid = chooserPid;
  if (pid != 0) kill(pid, SIGTERM);
  // Also needed when the pid is already 0, as the thread may still be inside chosen.
  if (chooser.joinable()) chooser.join();
}
