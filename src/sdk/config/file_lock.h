// An exclusive lock that several processes take on one lock file, so that
// only one of them at a time runs a read-change-save of a shared file. The
// kernel releases the lock when its holder ends, however it ends, so a
// killed process never leaves it taken; a stopped one (Ctrl-Z, a debugger)
// does, so the wait for it has a limit.
#pragma once

#include <chrono>
#include <string>

#include "sdk/error.h"

namespace qn::sdk::config {

class FileLock {
 public:
  // Waits until the lock on `path` is ours, at most `wait`; then fails with
  // a FileError of code ETIMEDOUT that names the lock file. The lock file is
  // created (mode 0600) when it does not exist, and stays: it holds nothing.
  // A file system that has no locks fails with its own code (ENOLCK,
  // EOPNOTSUPP or ENOSYS).
  static Result<FileLock> Exclusive(const std::string& path, std::chrono::milliseconds wait);

  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace qn::sdk::config
