#include "sdk/config/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "sdk/config/file_error.h"
#include "sdk/i18n/translate.h"

namespace qn::sdk::config {

Result<FileLock> FileLock::Exclusive(const std::string& path, std::chrono::milliseconds wait) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(FileError("create the lock file", path, errno));
  // flock has no time limit of its own: ask without blocking, and between
  // tries sleep a little longer each time, up to a tenth of a second.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(2);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int code = errno;
    if (code == EINTR) continue;
    if (code == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(100));
      continue;
    }
    ::close(fd);
    if (code == EWOULDBLOCK) {
      auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
      return Fail(FileError("lock", path, ETIMEDOUT,
                            i18n::T("still held by another process after a wait of {{.Seconds}} s "
                                    "(a stopped command holds it until it ends)",
                                    {{"Seconds", std::to_string(seconds)}})));
    }
    return Fail(FileError("lock", path, code));
  }
  return FileLock(fd);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace qn::sdk::config
