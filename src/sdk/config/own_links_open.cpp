/*
 * Opens a path one name at a time, so that a symbolic link on the way is followed only when the
 * effective user or root owns it. A queue holds the names still to walk. Each is first opened with
 * O_PATH relative to the folder held so far, and its status shows whether it is a folder to enter,
 * a link to expand into the queue, or the final object. An existing final object is shown to
 * `before_open`, when given, before it is opened with the caller's flags. Failures carry an errno
 * code and, for some, a reason.
 */
#include "sdk/config/own_links_open.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string_view>

#include "sdk/i18n/translate.h"

namespace qn::sdk::config {
namespace {

// More links than this in one path is a loop, as the kernel counts it.
constexpr int kMostLinks = 40;

// A link where the check found none: swapped in since, and not followed.
std::string SwappedLink() { return i18n::T("a symbolic link is not followed"); }

// Owns one descriptor and closes it on every return path; -1 means none is held.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // The argument is evaluated before the old descriptor is closed, so the new one may be opened
  // relative to the old.
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Empty parts are dropped: "/a//b/" adds "a" and "b". With `front` the parts go before the waiting
// names, in their own order.
void AppendNames(std::deque<std::string>& names, std::string_view path, bool front) {
  std::deque<std::string> parts;
  for (size_t start = 0; start <= path.size();) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (front) {
    names.insert(names.begin(), parts.begin(), parts.end());
  } else {
    names.insert(names.end(), parts.begin(), parts.end());
  }
}

bool OnProc(int folder) {
  struct statfs info {};
  return ::fstatfs(folder, &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

std::unexpected<OpenRefusal> Refuse(int code, std::string reason = "") {
  return std::unexpected(OpenRefusal{code, std::move(reason)});
}

}  // namespace

std::string OpenRefusal::Text() const { return reason.empty() ? std::string(std::strerror(code)) : reason; }

std::expected<int, OpenRefusal> OpenFollowingOwnLinks(const std::string& path, int flags, mode_t mode,
                                                      const BeforeOpen& before_open) {
  if (path.empty()) return Refuse(ENOENT);
  const uid_t me = ::geteuid();
  std::deque<std::string> names;
  AppendNames(names, path, false);
  Fd folder(::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return Refuse(errno);
  std::string walked = path.front() == '/' ? "/" : "";  // the real folders so far, for messages
  int links = 0;
  // A path of only slashes or dots names the folder itself.
  if (names.empty()) names.emplace_back(".");
  while (!names.empty()) {
    const std::string name = std::move(names.front());
    names.pop_front();
    const bool last = names.empty();
    // O_PATH with O_NOFOLLOW yields a descriptor for a link itself, and does not block on a named
    // pipe or start a device.
    Fd object(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (object.get() < 0) {
      if (errno != ENOENT || !last || (flags & O_CREAT) == 0) return Refuse(errno);
      // Nothing there yet: created here, never through a link planted meanwhile.
      int fd = ::openat(folder.get(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd < 0) return errno == ELOOP ? Refuse(ELOOP, SwappedLink()) : Refuse(errno);
      return fd;
    }
    struct stat status {};
    if (::fstat(object.get(), &status) != 0) return Refuse(errno);
    if (S_ISLNK(status.st_mode)) {
      // The message names the link only when it differs from the path the caller gave: for
      // "/a/b/c" with the link at b it adds "(/a/b)".
      const std::string link = walked + name;
      if (status.st_uid != me && status.st_uid != 0) {
        return Refuse(ELOOP, i18n::T("a symbolic link of another user is not followed") +
                                 (link == path ? std::string() : " (" + link + ")"));
      }
      if (++links > kMostLinks) return Refuse(ELOOP, std::strerror(ELOOP));
      // The text of such a link need not be a path ("pipe:[123]", for instance), so it cannot be
      // split into names.
      if (OnProc(folder.get())) {
        // /proc/self, /proc/self/fd/N: followed by the kernel, to the object they stand for.
        if (!last) {
          object.Reset(::openat(folder.get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
          if (object.get() < 0) return Refuse(errno);
          folder.Reset(::dup(object.get()));
          walked = link + "/";
          continue;
        }
        struct stat target {};
        // Without AT_SYMLINK_NOFOLLOW this describes the object behind the link, which is what
        // `before_open` must judge.
        if (::fstatat(folder.get(), name.c_str(), &target, 0) != 0) return Refuse(errno);
        if (before_open) {
          if (auto refusal = before_open(target)) return std::unexpected(*refusal);
        }
        int fd = ::openat(folder.get(), name.c_str(), (flags & ~O_CREAT) | O_CLOEXEC);
        if (fd < 0) return Refuse(errno);
        return fd;
      }
      // The link held open is the one read: it cannot be swapped in between.
      std::string target(static_cast<size_t>(status.st_size > 0 ? status.st_size : 0) + 256, '\0');
      ssize_t length = ::readlinkat(object.get(), "", target.data(), target.size());
      if (length < 0) return Refuse(errno);
      target.resize(static_cast<size_t>(length));
      if (target.empty()) return Refuse(ENOENT);
      // A relative target continues from the folder that holds the link: with "/a/b" and b linking
      // to "../c", the queue becomes "..", "c" while `folder` stays /a.
      AppendNames(names, target, true);
      if (target.front() == '/') {
        folder.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) return Refuse(errno);
        walked = "/";
      }
      if (names.empty()) names.emplace_back(".");
      continue;
    }
    if (!last) {
      if (!S_ISDIR(status.st_mode)) return Refuse(ENOTDIR);
      folder.Reset(::dup(object.get()));
      walked += name == "." ? "" : name + "/";
      continue;
    }
    if (before_open) {
      if (auto refusal = before_open(status)) return std::unexpected(*refusal);
    }
    // O_CREAT is cleared so that a file removed since the check gives ENOENT instead of a new,
    // empty one.
    int fd = ::openat(folder.get(), name.c_str(), (flags & ~O_CREAT) | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? Refuse(ELOOP, SwappedLink()) : Refuse(errno);
    struct stat opened {};
    // `object` is still open here, so its inode number cannot have been given to another file;
    // equal device and inode therefore mean the same file.
    if (::fstat(fd, &opened) != 0 || opened.st_dev != status.st_dev || opened.st_ino != status.st_ino ||
        opened.st_uid != status.st_uid) {
      ::close(fd);
      return Refuse(ESTALE, i18n::T("it was replaced while it was being opened"));
    }
    return fd;
  }
  return Refuse(ENOENT);
}

}  // namespace qn::sdk::config
