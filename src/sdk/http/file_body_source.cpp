#include "sdk/http/file_body_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "sdk/config/file_error.h"
#include "sdk/config/file_helpers.h"
#include "sdk/config/own_links_open.h"
#include "sdk/i18n/translate.h"

namespace qn::sdk::http {
namespace {

using config::FileError;

std::unexpected<Error> FailWith(const char* operation, const std::string& path, int code = errno) {
  return Fail(FileError(operation, path, code));
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

class FileBody final : public BodySource {
 public:
  FileBody(std::string path, int fd, const struct stat& status)
      : path_(std::move(path)),
        fd_(fd),
        size_(static_cast<std::uint64_t>(status.st_size)),
        modified_(status.st_mtim),
        changed_(status.st_ctim),
        device_(status.st_dev),
        inode_(status.st_ino) {}
  ~FileBody() override { ::close(fd_); }
  FileBody(const FileBody&) = delete;
  FileBody& operator=(const FileBody&) = delete;

  std::uint64_t Size() const override { return size_; }

  Status Rewind() override {
    if (auto same = Unchanged(); !same) return same;
    if (::lseek(fd_, 0, SEEK_SET) != 0) return FailWith("read", path_);
    offset_ = 0;
    return {};
  }

  Result<std::size_t> Read(char* buffer, std::size_t size) override {
    std::uint64_t left = size_ - offset_;
    if (left == 0) return std::size_t{0};
    if (size > left) size = static_cast<std::size_t>(left);
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return FailWith("read", path_);
      }
      if (n == 0) return Changed();  // shorter than when it was opened
      offset_ += static_cast<std::uint64_t>(n);
      // The last piece is given only while the file is still the one opened.
      if (offset_ == size_) {
        if (auto same = Unchanged(); !same) return std::unexpected(same.error());
      }
      return static_cast<std::size_t>(n);
    }
  }

 private:
  std::unexpected<Error> Changed() const {
    return Fail(FileError("read", path_, ESTALE, i18n::T("the file changed while it was being sent")));
  }

  Status Unchanged() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return FailWith("stat", path_);
    // A rewrite in place that restores the modification time (rsync
    // --inplace -t) still moves the change time.
    if (static_cast<std::uint64_t>(status.st_size) != size_ || !SameTime(status.st_mtim, modified_) ||
        !SameTime(status.st_ctim, changed_) || status.st_dev != device_ || status.st_ino != inode_) {
      return Changed();
    }
    return {};
  }

  std::string path_;
  int fd_;
  std::uint64_t size_;
  timespec modified_;
  timespec changed_;
  dev_t device_;
  ino_t inode_;
  std::uint64_t offset_ = 0;
};

}  // namespace

Result<std::shared_ptr<BodySource>> OpenFileBody(const std::string& path, std::size_t max_size) {
  // A named pipe or a device would block the open or the read, or never
  // end: it is refused before it is opened, and again after the open (which
  // does not block) in case it was swapped in meanwhile. The path may lead
  // through a shared folder: a link of another user on the way is not
  // followed, so nobody can make the upload send a file of the user's that
  // they cannot read themselves.
  struct stat status {};
  std::optional<std::unexpected<Error>> not_regular;
  auto opened = config::OpenFollowingOwnLinks(path, O_RDONLY | O_NONBLOCK, 0, [&](const struct stat& found) {
    if (S_ISREG(found.st_mode) || S_ISDIR(found.st_mode)) return std::optional<config::OpenRefusal>();
    not_regular = config::NotRegularFile(path, found.st_mode);
    return std::optional<config::OpenRefusal>(config::OpenRefusal{EINVAL});
  });
  if (not_regular) return *not_regular;
  if (!opened) return Fail(FileError("open", path, opened.error().code, opened.error().reason));
  int fd = *opened;
  auto refuse = [fd](std::unexpected<Error> failure) {
    ::close(fd);
    return failure;
  };
  if (::fstat(fd, &status) != 0) return refuse(FailWith("stat", path));
  if (S_ISDIR(status.st_mode)) return refuse(FailWith("read", path, EISDIR));
  if (!S_ISREG(status.st_mode)) return refuse(config::NotRegularFile(path, status.st_mode));
  if (status.st_size > 0 && static_cast<std::uint64_t>(status.st_size) > max_size) {
    return refuse(FailWith("read", path, EFBIG));
  }
  // Reads of a regular file do not block anyway; the flag is dropped so
  // that none ever reports EAGAIN.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_shared<FileBody>(path, fd, status);
}

}  // namespace qn::sdk::http
