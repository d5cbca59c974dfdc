/*
 * Forks a child that runs a function on a new pseudo-terminal and gathers what it prints. The
 * parent holds the master side, which Write types into and Drain reads; WaitUntil tests a
 * predicate and drains between tests, and the other waits are built on it. The parent keeps the
 * slave side open too, so the mode can still be read after the child has ended. Wait reaps the
 * child and takes its last output; without that call the destructor kills and reaps it.
 */
#include "support/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace qn::testing {

PtyChild::PtyChild(std::function<int()> body, PtyOptions options) {
  if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  int out_pipe[2] = {-1, -1};
  if (options.stdout_to_pipe && pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
  // Empties the buffers before the fork; otherwise the child would inherit pending text and print
  // it a second time.
  std::cout.flush();
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    close(master_);
    // A process must lead a session without a terminal before TIOCSCTTY can give it one.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(options.stdout_to_pipe ? out_pipe[1] : slave_, 1);
    dup2(slave_, 2);
    if (slave_ > 2) close(slave_);
    if (options.stdout_to_pipe) {
      close(out_pipe[0]);
      close(out_pipe[1]);
    }
    // An end-of-file state inherited from the parent's standard input would make the body's first
    // read fail.
    std::clearerr(stdin);
    std::cin.clear();
    int status = body();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // Skips the exit handlers and static destructors copied from the parent's test program.
    _exit(status);
  }
  if (options.stdout_to_pipe) {
    // While the parent held this end open, reading the pipe could never report its end, and Wait
    // loops until it does.
    close(out_pipe[1]);
    pipe_ = out_pipe[0];
    fcntl(pipe_, F_SETFL, O_NONBLOCK);
  }
  // The read loops in Drain stop when a read would block.
  fcntl(master_, F_SETFL, O_NONBLOCK);
}

PtyChild::~PtyChild() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, slave_, pipe_}) {
    if (fd >= 0) close(fd);
  }
}

void PtyChild::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n <= 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      throw std::runtime_error("write to terminal failed");
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void PtyChild::Drain(int timeout_ms) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {pipe_, POLLIN, 0}};
  int count = pipe_ >= 0 ? 2 : 1;
  if (poll(fds, count, timeout_ms) <= 0) return;
  char buffer[4096];
  ssize_t n;
  while ((n = read(master_, buffer, sizeof buffer)) > 0) terminal_output_.append(buffer, static_cast<size_t>(n));
  if (pipe_ >= 0) {
    while ((n = read(pipe_, buffer, sizeof buffer)) > 0) pipe_output_.append(buffer, static_cast<size_t>(n));
    // Zero means that every writer has closed; -1 just means nothing to read yet.
    if (n == 0) {
      close(pipe_);
      pipe_ = -1;
    }
  }
}

bool PtyChild::WaitUntil(const std::function<bool()>& predicate, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!predicate()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Drain(20);
  }
  return true;
}

bool PtyChild::WaitForOutput(std::string_view needle, int timeout_ms) {
  return WaitUntil([&] { return terminal_output_.find(needle) != std::string::npos; }, timeout_ms);
}

int PtyChild::Wait(int timeout_ms) {
  int status = 0;
  bool ended = WaitUntil(
      [&] {
        pid_t done = waitpid(pid_, &status, WNOHANG);
        return done == pid_;
      },
      timeout_ms);
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
  }
  // The child is reaped, so the destructor must not signal this id, which the system may reuse.
  pid_ = -1;
  Drain(0);
  while (pipe_ >= 0) Drain(100);  // the rest of what the child piped
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGKILL (9) gives 137.
  return 128 + WTERMSIG(status);
}

struct termios PtyChild::Mode() const {
  struct termios mode {};
  tcgetattr(slave_, &mode);
  return mode;
}

}  // namespace qn::testing
