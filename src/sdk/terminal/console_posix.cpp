// Console access on POSIX systems: isatty, termios and signal handlers.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sdk/terminal/console.h"

namespace qn::sdk::terminal {
namespace {

// The mode to put back when a signal ends the process in the middle of a
// hidden read. Written before the handlers are installed, read only by them.
struct termios saved_mode;
volatile sig_atomic_t saved_fd = -1;

extern "C" void RestoreModeAndExit(int) {
  if (saved_fd >= 0) tcsetattr(saved_fd, TCSANOW, &saved_mode);
  _exit(2);
}

// Installs the restoring handler for SIGINT and SIGTERM for its lifetime.
class SignalWatch {
 public:
  SignalWatch() {
    struct sigaction action {};
    action.sa_handler = RestoreModeAndExit;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_int_);
    sigaction(SIGTERM, &action, &old_term_);
  }
  ~SignalWatch() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
  }
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_term_ {};
};

}  // namespace

bool IsTerminal(int fd) { return fd >= 0 && isatty(fd) == 1; }

int StandardInputDescriptor() { return STDIN_FILENO; }

bool StandardOutputIsTerminal() { return IsTerminal(STDOUT_FILENO); }

void HoldClosedStandardDescriptors() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Opened the wrong way round: the null device then refuses what the
    // stream is used for.
    int stand_in = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
    if (stand_in >= 0 && stand_in != fd) {
      dup2(stand_in, fd);
      close(stand_in);
    }
  }
}

Result<std::string> ReadHiddenLine(std::istream& in, int fd) {
  struct termios mode;
  if (tcgetattr(fd, &mode) != 0) return Fail(std::strerror(errno));
  saved_mode = mode;
  saved_fd = fd;
  Result<std::string> answer;
  {
    SignalWatch watch;
    struct termios quiet = mode;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ICANON | ISIG;
    if (tcsetattr(fd, TCSANOW, &quiet) != 0) {
      saved_fd = -1;
      return Fail(std::strerror(errno));
    }
    std::string line;
    char c;
    bool ended = false;
    while (!ended) {
      if (!in.get(c)) {
        if (line.empty()) answer = Fail(kEndOfInput);
        break;
      }
      if (c == '\n') ended = true;
      else if (c != '\r') line += c;
    }
    if (answer) answer = std::move(line);
    tcsetattr(fd, TCSANOW, &mode);
    saved_fd = -1;
  }
  return answer;
}

}  // namespace qn::sdk::terminal
