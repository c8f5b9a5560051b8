// SPDX-License-Identifier: MIT
// Whole-file reading and writing: a temporary file and a rename, so that a reader
// never sees half a file and a failed write leaves the old one as it was.
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Moves temp to path unless path exists, in one step where the system can.
int RenameNoReplace(const char* temp, const char* path) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (renameat2(AT_FDCWD, temp, AT_FDCWD, path, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A hard link fails when path exists; file systems without links get the check.
  if (link(temp, path) == 0) {
    unlink(temp);
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  struct stat info;
  if (lstat(path, &info) == 0) return EEXIST;
  return std::rename(temp, path) == 0 ? 0 : errno;
}

}  // namespace

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read: " + Reason(errno);
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int why = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close(fd);
    error = "cannot read: " + Reason(why);
    return false;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int why = errno;
      close(fd);
      error = "cannot read: " + Reason(why);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > maxBytes) {
      close(fd);
      error = "larger than " + std::to_string(maxBytes) + " bytes";
      return false;
    }
  }
  close(fd);
  text = std::move(bytes);
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, bool overwrite, std::string& error) {
  // The temporary file is hidden beside the target, so the rename stays on one file system.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = folder + "." + base + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write: " + Reason(errno);
    return false;
  }
  // mkstemp makes the file for its owner only; a document gets the usual rights.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  size_t done = 0;
  int why = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (why == 0 && fsync(fd) != 0) why = errno;
  if (close(fd) != 0 && why == 0) why = errno;
  if (why == 0) {
    if (overwrite) why = std::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
    else why = RenameNoReplace(temp.c_str(), path.c_str());
  }
  if (why != 0) {
    unlink(temp.c_str());
    error = "cannot write: " + Reason(why);
    return false;
  }
  return true;
}
