#include "sdk/config/file_helpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <expected>
#include <random>
#include <string_view>

#include "sdk/config/paths.h"
#include "sdk/i18n/translate.h"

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

// Temporary files of a save to `target` are named "." + the target's name +
// ".tmp-" + six letters or digits (mkostemp's pattern).
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporarySuffix = 6;

std::string TemporaryPrefix(const std::string& target) { return "." + BaseOf(target) + std::string(kTemporaryMark); }

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() != prefix.size() + kTemporarySuffix) return false;
  for (char c : name.substr(prefix.size())) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

// A writer holds an exclusive lock on its temporary file from creation to
// rename, and the kernel drops that lock when the writer dies. So a
// temporary file of ours that nobody holds is a leftover of a killed writer:
// it may hold a live session, and it goes.
void RemoveStaleTemporariesIn(int folder_fd, const std::string& prefix) {
  int listed = ::dup(folder_fd);
  if (listed < 0) return;
  DIR* dir = ::fdopendir(listed);
  if (dir == nullptr) {
    ::close(listed);
    return;
  }
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, prefix)) continue;
    int fd = ::openat(folder_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(folder_fd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

// A new temporary file for `target_name` in the open folder, made with
// `mode` (less the umask, as any new file) and locked by us. A cleaner may
// remove the file between its creation and our lock; then we make another.
// On failure, the system's error number.
std::expected<TemporaryFile, int> MakeTemporaryIn(int folder_fd, const std::string& target_name, unsigned mode) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryPrefix(target_name);
    for (size_t i = 0; i < kTemporarySuffix; ++i) name += kLetters[random() % kLetters.size()];
    int fd = ::openat(folder_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      static_cast<mode_t>(mode));
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::unexpected(errno);
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_nlink > 0) return TemporaryFile{fd, std::move(name)};
    ::close(fd);
  }
  return std::unexpected(EEXIST);
}

struct Temporary {
  int fd = -1;
  std::string path;
};

// A new temporary file beside `target`, stale ones of the same target
// removed first.
Result<Temporary> CreateTemporary(const std::string& target, unsigned mode) {
  const std::string folder = ParentOf(target);
  int folder_fd = OpenFolder(folder);
  if (folder_fd < 0) return FailWith("create a temporary file in", folder);
  RemoveStaleTemporariesIn(folder_fd, TemporaryPrefix(target));
  auto created = MakeTemporaryIn(folder_fd, BaseOf(target), mode);
  ::close(folder_fd);
  if (!created) return FailWith("create a temporary file in", folder, created.error());
  return Temporary{created->fd, folder + "/" + created->name};
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself is already atomic
  ::close(fd);
}

}  // namespace

std::unexpected<Error> NotRegularFile(const std::string& path, unsigned mode) {
  const std::string reason = S_ISFIFO(mode)                   ? i18n::T("it is a named pipe, not a regular file")
                             : S_ISCHR(mode) || S_ISBLK(mode) ? i18n::T("it is a device, not a regular file")
                             : S_ISSOCK(mode)                 ? i18n::T("it is a socket, not a regular file")
                                                              : i18n::T("it is not a regular file");
  return Fail(FileError("read", path, EINVAL, reason));
}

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
  // A named pipe or a device would block the open or the read for ever (or
  // never end): such a path is refused before it is opened, and again after
  // (non-blocking) in case it was swapped in meanwhile.
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    return NotRegularFile(path, status.st_mode);
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FailWith("open", path);
  if (::fstat(fd, &status) != 0) {
    int code = errno;
    ::close(fd);
    return FailWith("stat", path, code);
  }
  if (S_ISDIR(status.st_mode)) {
    ::close(fd);
    return FailWith("read", path, EISDIR);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    return NotRegularFile(path, status.st_mode);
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
  auto created = CreateTemporary(target, mode);
  if (!created) return std::unexpected(created.error());
  int fd = created->fd;
  const std::string temporary = created->path;

  // The descriptor (and with it the lock) is kept until the temporary file
  // is renamed or removed, so no cleaner takes it for a leftover.
  auto discard = [&](std::unexpected<Error> failure) {
    ::unlink(temporary.c_str());
    ::close(fd);
    return failure;
  };
  if (auto written = WriteAll(fd, content, path); !written) return discard(std::unexpected(written.error()));
  if (::fsync(fd) != 0) return discard(FailWith("sync", path));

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
  ::close(fd);  // the data was synced before the rename
  SyncFolder(ParentOf(target));
  return {};
}

Result<ReservedReplacement> ReservedReplacement::Make(const std::string& path, std::size_t bytes, unsigned mode) {
  const std::string target = ResolveTarget(path);
  auto created = CreateTemporary(target, mode);
  if (!created) return std::unexpected(created.error());
  ReservedReplacement reserved(path, target, created->path, created->fd);
  if (bytes > 0) {
    // posix_fallocate writes zeros itself where the file system cannot
    // allocate; either way the blocks are ours once it succeeds.
    if (int code = ::posix_fallocate(reserved.fd_, 0, static_cast<off_t>(bytes)); code != 0) {
      reserved.Discard();
      return FailWith("reserve room for", path, code);
    }
    if (::fsync(reserved.fd_) != 0) {
      int code = errno;
      reserved.Discard();
      return FailWith("sync", path, code);
    }
  }
  return reserved;
}

ReservedReplacement::ReservedReplacement(ReservedReplacement&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)) {}

ReservedReplacement::~ReservedReplacement() { Discard(); }

void ReservedReplacement::Discard() {
  if (fd_ < 0) return;
  ::unlink(temporary_.c_str());
  ::close(fd_);
  fd_ = -1;
}

Status ReservedReplacement::Commit(const std::string& content) {
  if (fd_ < 0) return FailWith("write", path_, EBADF);
  auto fail = [&](const char* operation, int code) {
    Discard();
    return FailWith(operation, path_, code);
  };
  if (::lseek(fd_, 0, SEEK_SET) != 0) return fail("write", errno);
  if (auto written = WriteAll(fd_, content, path_); !written) {
    Discard();
    return written;
  }
  if (::ftruncate(fd_, static_cast<off_t>(content.size())) != 0) return fail("write", errno);
  if (::fsync(fd_) != 0) return fail("sync", errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail("rename", errno);
  ::close(fd_);
  fd_ = -1;
  SyncFolder(ParentOf(target_));
  return {};
}

int OpenFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder the user may enter and write but not list serves all the same.
  if (fd < 0 && errno == EACCES) fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd;
}

Result<TemporaryFile> CreateTemporaryIn(int folder_fd, const std::string& folder, const std::string& target_name,
                                        unsigned mode) {
  RemoveStaleTemporariesIn(folder_fd, TemporaryPrefix(target_name));
  auto created = MakeTemporaryIn(folder_fd, target_name, mode);
  if (!created) return FailWith("create a temporary file in", folder, created.error());
  return std::move(*created);
}

}  // namespace qn::sdk::config
