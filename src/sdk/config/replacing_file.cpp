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

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

Result<ReplacingFile> ReplacingFile::Open(std::string path, unsigned new_file_mode) {
  // What is at the name decides the mode; a link there is looked at, not
  // through.
  bool keep_mode = false;
  mode_t mode = static_cast<mode_t>(new_file_mode);
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return FailWith("open", path, EISDIR);
    if (S_ISREG(status.st_mode)) {
      if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return FailWith("open", path);
      keep_mode = true;
      mode = status.st_mode & 07777;
    }
  } else if (errno != ENOENT) {
    return FailWith("open", path);
  }

  auto created = CreateTemporaryBeside(path, keep_mode ? 0600 : mode);
  if (!created) {
    // The temporary file is ours; the user asked for the path.
    const auto* file_error = created.error().As<FileError>();
    return FailWith("open", path, file_error != nullptr ? file_error->Code() : EIO);
  }
  ReplacingFile file(std::move(path), std::move(created->path), created->fd);
  // A new file's mode was set on creation; an old file's is copied whole
  // (the umask does not narrow what the user had chosen).
  if (keep_mode && ::fchmod(file.fd_, mode) != 0) return FailWith("chmod", file.path_);
  return file;
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::move(other.temporary_)), fd_(std::exchange(other.fd_, -1)) {}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
  if (this != &other) {
    Discard();
    path_ = std::move(other.path_);
    temporary_ = std::move(other.temporary_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard() {
  if (fd_ < 0) return;
  ::unlink(temporary_.c_str());
  ::close(fd_);
  fd_ = -1;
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
  }
  return {};
}

Status ReplacingFile::Commit() {
  if (fd_ < 0) return FailWith("rename", path_, EBADF);
  if (::fsync(fd_) != 0) return FailWith("sync", path_);
  // rename() replaces the name itself: a link there is not followed.
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) return FailWith("rename", path_);
  ::close(fd_);  // the data was synced before the rename
  fd_ = -1;
  int folder = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);  // best effort: the rename itself is already atomic
    ::close(folder);
  }
  return {};
}

}  // namespace qn::sdk::config
