#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <expected>
#include <mutex>

#include "sdk/i18n/translate.h"
#include "sdk/terminal/console.h"
#include "sdk/terminal/control_escapes.h"
#include "sdk/trace/printer.h"
#include "sdk/trace/sanitize.h"

namespace qn::sdk::trace {
namespace {

std::shared_ptr<Printer>& Current() {
  static std::shared_ptr<Printer> current = std::make_shared<NullLogger>();
  return current;
}

class LinePrinter final : public PrinterCloser {
 public:
  LinePrinter(int fd, bool owned) : fd_(fd), owned_(owned), terminal_(terminal::IsTerminal(fd)) {}
  ~LinePrinter() override {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }

  void Print(std::string_view text) override { Write(std::string(text)); }
  void Println(std::string_view text) override { Write(std::string(text) + "\n"); }

  Status Close() override {
    std::lock_guard lock(mutex_);
    if (!owned_ || fd_ < 0) return {};
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail(std::strerror(errno));
    return {};
  }

 private:
  // One write per call; failures are ignored, as tracing must never stop the
  // program. The session's tokens never reach a trace, whatever line holds them.
  void Write(std::string text) {
    text = MaskKnownValues(std::move(text));
    // A reply's bytes must not steer the terminal the trace is shown on.
    if (terminal_) text = terminal::EscapeTraceControls(text);
    if (text.empty() || text.back() != '\n') text += '\n';
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return;
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
      ssize_t n = ::write(fd_, data, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      data += n;
      left -= static_cast<size_t>(n);
    }
  }

  std::mutex mutex_;
  int fd_;
  bool owned_;
  bool terminal_;
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Whether `info` is the object behind one of our own output streams, which
// the process writes to already, whoever owns it.
bool IsOwnOutputStream(const struct stat& info) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (::fstat(fd, &stream) == 0 && stream.st_dev == info.st_dev && stream.st_ino == info.st_ino) return true;
  }
  return false;
}

// The trace holds whole requests and replies, so where it goes is checked
// here and not left to the kernel (which may follow any link):
// - a symbolic link is followed only when it is the user's own or the
//   system's (root's: /dev/stdout, /dev/fd/N); another user's link, in a
//   shared folder in particular, is refused, and a link that appears
//   between the check and the open is not followed;
// - what is opened must be the user's own: a regular file, a named pipe or
//   a socket of another user is refused, and so is a device of another user
//   (devices of the system, such as /dev/null, are used as they are); the
//   process's own output and error streams are always accepted;
// - a named pipe is opened without waiting: when nobody reads it, the
//   trace fails at once instead of hanging the command;
// - a file is created owner-only, and an existing regular file of the user
//   that others may read is tightened to owner-only before anything is
//   written to it.
// On failure, the reason.
std::expected<int, std::string> OpenTraceFile(const std::string& path) {
  const uid_t me = ::geteuid();
  bool follow = false;
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (link.st_uid != me && link.st_uid != 0)
      return std::unexpected(i18n::T("a symbolic link of another user is not followed"));
    follow = true;
  }
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW);
  int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) {
    if (errno == ELOOP) return std::unexpected(i18n::T("a symbolic link is not followed"));
    if (errno == ENXIO) return std::unexpected(i18n::T("nobody reads the named pipe"));
    return std::unexpected(std::strerror(errno));
  }
  auto refuse = [fd](std::string reason) {
    ::close(fd);
    return std::unexpected(std::move(reason));
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return refuse(std::strerror(errno));
  const bool stream = IsOwnOutputStream(info);
  const bool own = info.st_uid == me || stream;
  if (S_ISREG(info.st_mode)) {
    if (!own) return refuse(i18n::T("the file belongs to another user"));
    if (!stream && (info.st_mode & 077) != 0 && ::fchmod(fd, info.st_mode & 0700) != 0) {
      return refuse(i18n::T("the file is readable by others"));
    }
  } else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
    if (!own) return refuse(i18n::T("the named pipe belongs to another user"));
  } else if (S_ISCHR(info.st_mode)) {
    if (!own && info.st_uid != 0) return refuse(i18n::T("the device belongs to another user"));
  } else {
    return refuse(i18n::T("it is neither a file, a pipe nor a device"));
  }
  // Writes wait for a slow reader as they would on any stream.
  if (int status = ::fcntl(fd, F_GETFL); status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::shared_ptr<PrinterCloser> NewLinePrinter(int fd, bool owned) { return std::make_shared<LinePrinter>(fd, owned); }

std::shared_ptr<Printer> NewLogger(std::string_view setting) {
  std::string lowered = Lower(setting);
  if (lowered.empty() || lowered == "false") return std::make_shared<NullLogger>();
  if (lowered == "true") return NewLinePrinter(STDERR_FILENO, false);
  return NewFileLogger(std::string(setting));
}

std::shared_ptr<PrinterCloser> NewFileLogger(const std::string& path) {
  auto file = OpenTraceFile(path);
  if (file) return NewLinePrinter(*file, true);
  auto printer = NewLinePrinter(STDERR_FILENO, false);
  printer->Print(i18n::T("An error occurred when creating log file '{{.Path}}':\n{{.Error}}\n\n",
                         {{"Path", path}, {"Error", "open " + path + ": " + file.error()}}));
  return printer;
}

Printer& Logger() { return *Current(); }
void SetLogger(std::shared_ptr<Printer> printer) {
  Current() = printer ? std::move(printer) : std::make_shared<NullLogger>();
}

}  // namespace qn::sdk::trace
