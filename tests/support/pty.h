// Runs a piece of test code in a child process whose standard streams are a
// real pseudo-terminal, so console behaviour (colours, echo, Ctrl-C) can be
// checked the way a person at a terminal meets it.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>

namespace qn::testing {

struct PtyOptions {
  bool stdout_to_pipe = false;  // standard output goes to a pipe instead of the terminal
};

class PtyChild {
 public:
  // Forks; the child becomes a session leader with the terminal as its
  // controlling terminal, runs `body` and exits with its result.
  explicit PtyChild(std::function<int()> body, PtyOptions options = {});
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // Types bytes at the terminal.
  void Write(std::string_view bytes);
  // Reads the terminal until `predicate` holds or the time runs out.
  bool WaitUntil(const std::function<bool()>& predicate, int timeout_ms = 5000);
  bool WaitForOutput(std::string_view needle, int timeout_ms = 5000);
  // Waits for the child to end: its exit status, or 128 + the signal number
  // (-1 when it did not end in time and was killed).
  int Wait(int timeout_ms = 10000);

  // What the terminal showed so far, and what went to the pipe.
  const std::string& TerminalOutput() const { return terminal_output_; }
  const std::string& PipeOutput() const { return pipe_output_; }
  // The terminal's current mode (it outlives the child).
  struct termios Mode() const;
  bool EchoOn() const { return (Mode().c_lflag & ECHO) != 0; }

 private:
  void Drain(int timeout_ms);

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  int pipe_ = -1;
  std::string terminal_output_;
  std::string pipe_output_;
};

}  // namespace qn::testing
