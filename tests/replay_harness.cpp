// SPDX-License-Identifier: MIT
// Runs fieldlines-replay as a subprocess and reads back its snapshot and log.
#include "tests/replay_harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/png_read.h"

// POSIX leaves this declaration to the program; it hands the test's own environment to the child.
extern char** environ;

namespace {

constexpr int Width = 640;
constexpr int Height = 350;

// The standard palette, written out here on purpose rather than taken from the
// program, so that a wrong palette in the program shows.
constexpr uint32_t StandardPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string MakeTempDir() {
  std::string pattern = "/tmp/fieldlines-replay-XXXXXX";
  if (const char* dir = std::getenv("TMPDIR")) pattern = std::string(dir) + "/fieldlines-replay-XXXXXX";
  // mkdtemp writes the generated name over the X's, so it needs a writable, null-terminated copy.
  // The fresh directory keeps tests running side by side apart.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return {};
  return buffer.data();
}

void RemoveTree(const std::string& dir) {
  if (dir.empty()) return;
  const std::string command = "rm -rf '" + dir + "'";
  // A failed removal is only reported; it does not change the test's result.
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
}

}  // namespace

std::string ReplayBinary() { return FIELDLINES_REPLAY_BINARY; }

bool ReadRgbPng(const std::string& path, std::vector<uint8_t>& rgb, std::string& error) {
  // The call with a width and height picks the five-parameter overload, not this function again.
  if (!::ReadRgbPng(path, Width, Height, rgb, error)) {
    error = "snapshot: " + error;
    return false;
  }
  return true;
}

bool ReadSnapshotPng(const std::string& path, std::vector<uint8_t>& pixels, std::string& error) {
  std::vector<uint8_t> rgb;
  if (!ReadRgbPng(path, rgb, error)) return false;
  pixels.assign(static_cast<size_t>(Width) * Height, 0);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Packs the three bytes as the palette is written: AA, 55, 00 becomes 0xAA5500, index 6. The
    // match must be exact, since a near colour means the program's palette is wrong.
    const uint32_t colour = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    int index = -1;
    for (int c = 0; c < 16; ++c) {
      if (StandardPalette[c] == colour) index = c;
    }
    if (index < 0) {
      char text[96];
      std::snprintf(text, sizeof text, "pixel (%zu, %zu) has colour #%06X outside the palette",
                    i % Width, i / Width, colour);
      // pixels is only partly filled at this point, so callers must go by the return value.
      error = text;
      return false;
    }
    pixels[i] = static_cast<uint8_t>(index);
  }
  return true;
}

// Writes the script, runs the child to its end, and reads every output file before the directory
// is removed. Failures to set up or start leave status at -1 with the reason in err.
ReplayResult RunReplay(const std::string& scriptText, const std::vector<std::string>& args,
                       const ReplayOptions& options) {
  ReplayResult result;
  const std::string dir = MakeTempDir();
  if (dir.empty()) {
    result.err = "cannot make a temporary directory";
    return result;
  }
  // The path stays in the result for comparing messages, though the file is gone by the time the
  // caller sees it.
  result.scriptPath = dir + "/script.txt";
  const std::string snapshotPath = dir + "/snapshot.png";
  const std::string logPath = dir + "/calls.log";
  const std::string outPath = dir + "/stdout.txt";
  const std::string errPath = dir + "/stderr.txt";
  {
    // The inner block closes the stream, so the whole script is on disk before the child starts.
    std::ofstream script(result.scriptPath, std::ios::binary);
    script << scriptText;
  }

  std::vector<std::string> argv{ReplayBinary()};
  if (options.useScript) argv.insert(argv.end(), {"--script", result.scriptPath});
  if (options.snapshot) argv.insert(argv.end(), {"--snapshot", snapshotPath});
  if (options.log) argv.insert(argv.end(), {"--log", logPath});
  if (options.noGraphics) argv.push_back("--no-graphics");
  if (options.heapLimit >= 0) argv.insert(argv.end(), {"--heap-limit", std::to_string(options.heapLimit)});
  argv.insert(argv.end(), options.rawOptions.begin(), options.rawOptions.end());
  // What precedes "--" is for the replay tool and what follows is for the program it runs, so
  // rawOptions must go in before it.
  argv.push_back("--");
  argv.insert(argv.end(), args.begin(), args.end());

  std::vector<char*> pointers;
  // These point into the strings of argv, which must not change from here until the spawn; the
  // list has to end with a null pointer.
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Input is empty, so the child cannot wait on a terminal. Output goes to files, not pipes, so no
  // amount of it can block the child while the harness waits.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // posix_spawn returns the error number itself, so errno is not consulted.
    result.err = "cannot run " + argv[0] + ": " + std::strerror(spawned);
    RemoveTree(dir);
    return result;
  }
  int wstatus = 0;
  // A signal may interrupt the wait; only that case is retried.
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit status and gives -1.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.out = ReadWholeFile(outPath);
  result.err = ReadWholeFile(errPath);
  if (options.log) {
    std::ifstream log(logPath);
    std::string line;
    while (std::getline(log, line)) result.log.push_back(line);
  }
  if (options.snapshot) {
    std::string error;
    result.hasSnapshot = ReadSnapshotPng(snapshotPath, result.pixels, error);
    // With status 2 a missing snapshot adds no message to err, though hasSnapshot is still false.
    if (!result.hasSnapshot && result.status != 2) result.err += "[harness] " + error + "\n";
  }
  RemoveTree(dir);
  return result;
}

int ReplayResult::Pixel(int x, int y) const {
  if (!hasSnapshot || x < 0 || y < 0 || x >= Width || y >= Height) return -1;
  return pixels[static_cast<size_t>(y) * Width + x];
}

// Without a snapshot every pixel reads as -1, so the count for a real colour is 0. A test that
// expects none should check hasSnapshot as well.
int ReplayResult::CountColor(int c, int x1, int y1, int x2, int y2) const {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == c;
  }
  return n;
}

bool ReplayResult::HasLogLine(const std::string& text) const { return FindLog(text) >= 0; }

int ReplayResult::CountLog(const std::string& prefix) const {
  int n = 0;
  // A line shorter than the prefix does not match, and an empty prefix counts every line.
  for (const std::string& line : log) n += line.compare(0, prefix.size(), prefix) == 0;
  return n;
}

int ReplayResult::FindLog(const std::string& text, int from) const {
  // A negative start counts as 0, and one past the end finds nothing. Passing the last result plus
  // one finds the next equal line.
  for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < log.size(); ++i) {
    if (log[i] == text) return static_cast<int>(i);
  }
  return -1;
}
