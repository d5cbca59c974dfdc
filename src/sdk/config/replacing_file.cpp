#include "sdk/config/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "sdk/config/file_error.h"
#include "sdk/config/file_helpers.h"

namespace qn::sdk::config {
namespace {

std::unexpected<Error> FailWith(const char* operation, const std::string& path, int code = errno) {
  return Fail(FileError(operation, path, code));
}

// The disk starts writing the new content out in stretches of this size as
// it arrives, so that the sync before the rename finds little left to do.
constexpr off_t kWriteBackStretch = off_t{8} << 20;

}  // namespace

Result<ReplacingFile> ReplacingFile::Open(std::string path, unsigned new_file_mode) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return FailWith("open", path, EISDIR);
  int folder_fd = OpenFolder(folder);
  if (folder_fd < 0) return FailWith("open", path);
  ReplacingFile file(std::move(path), folder_fd, std::move(name));

  // What is at the name decides the mode; a link there is looked at, not
  // through.
  bool keep_mode = false;
  mode_t mode = static_cast<mode_t>(new_file_mode);
  struct stat status {};
  if (::fstatat(folder_fd, file.name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(status.st_mode)) return FailWith("open", file.path_, EISDIR);
    if (S_ISREG(status.st_mode)) {
      if (::faccessat(folder_fd, file.name_.c_str(), W_OK, AT_EACCESS) != 0) return FailWith("open", file.path_);
      // Only the user's own choice of mode is kept, and only its permission
      // bits: a planted setuid file must not come back as the user's.
      if (status.st_uid == ::geteuid()) {
        keep_mode = true;
        mode = status.st_mode & 0777;
      }
    }
  } else if (errno != ENOENT) {
    return FailWith("open", file.path_);
  }

  auto created = CreateTemporaryIn(folder_fd, file.path_, file.name_, keep_mode ? 0600 : mode);
  if (!created) {
    // The temporary file is ours; the user asked for the path.
    const auto* file_error = created.error().As<FileError>();
    return FailWith("open", file.path_, file_error != nullptr ? file_error->Code() : EIO);
  }
  file.fd_ = created->fd;
  file.temporary_ = std::move(created->name);
  file.removal_ = std::make_unique<process::RemovedOnEndingSignal>(folder_fd, file.temporary_);
  // A new file's mode was set on creation; an old file's is copied whole
  // (the umask does not narrow what the user had chosen).
  if (keep_mode && ::fchmod(file.fd_, mode) != 0) return FailWith("chmod", file.path_);
  return file;
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : path_(std::move(other.path_)),
      folder_fd_(std::exchange(other.folder_fd_, -1)),
      name_(std::move(other.name_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      written_(std::exchange(other.written_, 0)),
      written_back_(std::exchange(other.written_back_, 0)),
      removal_(std::move(other.removal_)) {}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
  if (this != &other) {
    Discard();
    path_ = std::move(other.path_);
    folder_fd_ = std::exchange(other.folder_fd_, -1);
    name_ = std::move(other.name_);
    temporary_ = std::move(other.temporary_);
    fd_ = std::exchange(other.fd_, -1);
    written_ = std::exchange(other.written_, 0);
    written_back_ = std::exchange(other.written_back_, 0);
    removal_ = std::move(other.removal_);
  }
  return *this;
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::CloseFolder() {
  removal_.reset();
  if (folder_fd_ >= 0) ::close(folder_fd_);
  folder_fd_ = -1;
}

void ReplacingFile::Discard() {
  if (fd_ >= 0) {
    ::unlinkat(folder_fd_, temporary_.c_str(), 0);
    ::close(fd_);
    fd_ = -1;
  }
  CloseFolder();
}

Status ReplacingFile::Write(std::string_view bytes) {
  if (fd_ < 0) return FailWith("write", path_, EBADF);
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailWith("write", path_);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    written_ += n;
  }
  if (written_ - written_back_ >= kWriteBackStretch) StartWriteBack();
  return {};
}

void ReplacingFile::StartWriteBack() {
#ifdef SYNC_FILE_RANGE_WRITE
  // Only starts the writing, without waiting for it; the sync in Commit
  // still decides. A file system that cannot is left to that sync.
  (void)::sync_file_range(fd_, written_back_, written_ - written_back_, SYNC_FILE_RANGE_WRITE);
#endif
  written_back_ = written_;
}

Status ReplacingFile::Commit() {
  if (fd_ < 0) return FailWith("rename", path_, EBADF);
  if (::fsync(fd_) != 0) return FailWith("sync", path_);
  // renameat() replaces the name itself: a link there is not followed.
  if (::renameat(folder_fd_, temporary_.c_str(), folder_fd_, name_.c_str()) != 0) return FailWith("rename", path_);
  ::close(fd_);  // the data was synced before the rename
  fd_ = -1;
  ::fsync(folder_fd_);  // best effort: the rename itself is already atomic
  CloseFolder();
  return {};
}

}  // namespace qn::sdk::config
