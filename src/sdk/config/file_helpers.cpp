#include "sdk/config/file_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <string_view>

#include "sdk/config/paths.h"

namespace qn::sdk::config {
namespace {

std::unexpected<Error> FailWith(const char* operation, const std::string& path, int code = errno) {
  return Fail(FileError(operation, path, code));
}

std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write to `path` should replace: the target of a symbolic link,
// or `path` itself (also when the link dangles).
std::string ResolveTarget(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

Status WriteAll(int fd, const std::string& content, const std::string& path) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailWith("write", path);
    }
    done += static_cast<size_t>(n);
  }
  return {};
}

// Creates a new, empty file beside `target` named .NAME.tmp-XXXXXX; its
// name is left in `temporary`. open() applies the umask to `mode`.
int CreateTemporary(const std::string& target, unsigned mode, std::string& temporary) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = ParentOf(target) + "/." + BaseOf(target) + ".tmp-";
    for (int i = 0; i < 6; ++i) temporary += kLetters[random() % kLetters.size()];
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself is already atomic
  ::close(fd);
}

}  // namespace

Status MakeDirs(const std::string& path, unsigned mode) {
  std::string clean = CleanPath(path);
  struct stat status {};
  if (::stat(clean.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return {};
    return FailWith("mkdir", clean, ENOTDIR);
  }
  std::string parent = ParentOf(clean);
  if (parent != clean) {
    if (auto made = MakeDirs(parent, mode); !made) return made;
  }
  if (::mkdir(clean.c_str(), mode) != 0) {
    if (errno == EEXIST) return {};  // made by someone else meanwhile
    return FailWith("mkdir", clean);
  }
  // mkdir applies the umask; the folder must still end up with `mode`.
  if (::chmod(clean.c_str(), mode) != 0) return FailWith("chmod", clean);
  return {};
}

Result<std::string> ReadWholeFile(const std::string& path, std::size_t maxSize) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FailWith("open", path);
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    int code = errno;
    ::close(fd);
    return FailWith("stat", path, code);
  }
  if (S_ISDIR(status.st_mode)) {
    ::close(fd);
    return FailWith("read", path, EISDIR);
  }
  if (status.st_size > 0 && static_cast<std::size_t>(status.st_size) > maxSize) {
    ::close(fd);
    return FailWith("read", path, EFBIG);
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int code = errno;
      ::close(fd);
      return FailWith("read", path, code);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
    if (content.size() > maxSize) {  // grew while we read, or a special file
      ::close(fd);
      return FailWith("read", path, EFBIG);
    }
  }
  ::close(fd);
  return content;
}

Status WriteFileAtomically(const std::string& path, const std::string& content, bool replace, unsigned mode) {
  const std::string target = ResolveTarget(path);
  std::string temporary;
  int fd = CreateTemporary(target, mode, temporary);
  if (fd < 0) return FailWith("open", path);

  auto discard = [&](std::unexpected<Error> failure) {
    ::unlink(temporary.c_str());
    return failure;
  };
  if (auto written = WriteAll(fd, content, path); !written) {
    ::close(fd);
    return discard(std::unexpected(written.error()));
  }
  if (::fsync(fd) != 0) {
    int code = errno;
    ::close(fd);
    return discard(FailWith("sync", path, code));
  }
  if (::close(fd) != 0) return discard(FailWith("close", path));

  if (replace) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) return discard(FailWith("rename", path));
  } else {
    // link() fails when the target exists, so a file that appeared meanwhile
    // is kept; file systems without hard links fall back to a rename.
    if (::link(temporary.c_str(), target.c_str()) != 0) {
      if (errno == EEXIST) return discard(FailWith("create", path, EEXIST));
      if (::rename(temporary.c_str(), target.c_str()) != 0) return discard(FailWith("rename", path));
    } else {
      ::unlink(temporary.c_str());
    }
  }
  SyncFolder(ParentOf(target));
  return {};
}

}  // namespace qn::sdk::config
