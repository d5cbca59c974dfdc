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

// The trace holds whole requests and replies: the file is never reached
// through a symbolic link (another user's link could point anywhere), is
// created owner-only, and an existing regular file that others may read is
// tightened to owner-only before anything is written to it. A file of
// someone else's that others may read is refused. Devices (/dev/null) are
// used as they are. On failure, the reason.
std::expected<int, std::string> OpenTraceFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (errno == ELOOP) return std::unexpected("a symbolic link is not followed");
    return std::unexpected(std::strerror(errno));
  }
  struct stat info{};
  if (::fstat(fd, &info) != 0) {
    std::string reason = std::strerror(errno);
    ::close(fd);
    return std::unexpected(reason);
  }
  if (S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
    if (info.st_uid != ::geteuid() || ::fchmod(fd, info.st_mode & 0700) != 0) {
      ::close(fd);
      return std::unexpected("the file is readable by others");
    }
  }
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
