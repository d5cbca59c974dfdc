/*
 * Forks and execs a program with redirected standard streams, then serves its pipes from a single
 * poll loop until both output streams have ended, and only then reaps it. Argument and environment
 * arrays are built before the fork, so the child has only redirections, limits and identity to set
 * up. A set-up step checked in the child reports failure through exit status 125, 126 or 127,
 * while pipe and fork failures throw in the parent. The path, temporary folder and file helpers
 * serve the tests around such runs.
 */
#include "support/process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace qn::testing {

ProcessResult RunProcess(const std::string& path, const std::vector<std::string>& args,
                         const ProcessOptions& options) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // Close-on-exec drops these descriptors at execve, while the dup2 copies on 0 to 2 survive.
  // Otherwise the child would keep its own write end of in_pipe and never see end of input.
  if (pipe2(in_pipe, O_CLOEXEC) || pipe2(out_pipe, O_CLOEXEC) || pipe2(err_pipe, O_CLOEXEC)) {
    throw std::runtime_error("pipe failed");
  }
  std::vector<std::string> env_strings;
  if (options.inherit_environment) {
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      auto name = entry.substr(0, entry.find('='));
      // An entry in options.env replaces the inherited one: with PATH=/bin given, an inherited
      // PATH=/usr/bin is skipped here and PATH=/bin is added below, so the name appears once.
      if (!options.env.count(name)) env_strings.push_back(entry);
    }
  }
  for (const auto& [k, v] : options.env) env_strings.push_back(k + "=" + v);
  // These pointers refer into env_strings, which must not grow or change from here until execve.
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_strings{path};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (options.close_stdin) {
      close(0);
    } else {
      dup2(in_pipe[0], 0);
    }
    if (options.close_stdout) {
      close(1);
    } else if (options.stdout_file) {
      int fd = open(options.stdout_file->c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
    } else {
      dup2(out_pipe[1], 1);
    }
    dup2(err_pipe[1], 2);
    // An ignored signal stays ignored across execve, whereas a caught one would return to its
    // default.
    for (int signal_number : options.ignored_signals) signal(signal_number, SIG_IGN);
    if (options.cwd && chdir(options.cwd->c_str()) != 0) _exit(126);
    if (options.file_size_limit) {
      signal(SIGXFSZ, SIG_DFL);  // as a shell's ulimit leaves it: the child must cope
      rlimit limit{static_cast<rlim_t>(*options.file_size_limit), static_cast<rlim_t>(*options.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (options.address_space_limit) {
      rlimit limit{static_cast<rlim_t>(*options.address_space_limit),
                   static_cast<rlim_t>(*options.address_space_limit)};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    // Groups go first, because after setuid to an ordinary user the process may no longer change
    // them.
    if (options.user_id && (setgroups(0, nullptr) != 0 || setgid(*options.user_id) != 0 || setuid(*options.user_id) != 0)) {
      _exit(125);
    }
    execve(path.c_str(), argv.data(), envp.data());
    // Reached only if execve failed. _exit skips exit handlers and the stdio buffers copied from
    // the parent.
    _exit(127);
  }
  // The parent must drop its copies of the child's ends: a read reports end of file only once
  // every write end is closed.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (options.on_start) options.on_start(pid);

  // Feed stdin without blocking, so a child that never reads cannot stall us.
  fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  size_t written = 0;
  int in_fd = in_pipe[1];
  if (options.stdin_data.empty()) {
    close(in_fd);
    in_fd = -1;
  }
  ProcessResult result;
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  // The loop then runs on standard error alone, and result.out stays empty.
  if (options.stdout_reader_quits) {
    close(out_fd);
    out_fd = -1;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  bool killed = false;
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    int n = 0;
    if (out_fd >= 0) fds[n++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0) fds[n++] = {err_fd, POLLIN, 0};
    if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
    // The 100 ms cap lets the deadline be checked even while the child is silent.
    int r = poll(fds, n, 100);
    if (r < 0 && errno != EINTR) break;
    if (std::chrono::steady_clock::now() > deadline && !killed) {
      kill(pid, SIGKILL);
      killed = true;
    }
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == in_fd) {
        ssize_t w = write(in_fd, options.stdin_data.data() + written, options.stdin_data.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        // Any error but a full pipe counts as everything written, so the rest is dropped and the
        // descriptor closed just below.
        if (w < 0 && errno != EAGAIN) written = options.stdin_data.size();
        if (written >= options.stdin_data.size()) {
          close(in_fd);
          in_fd = -1;
        }
        continue;
      }
      char buf[65536];
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        (fds[i].fd == out_fd ? result.out : result.err).append(buf, static_cast<size_t>(got));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        close(fds[i].fd);
        (fds[i].fd == out_fd ? out_fd : err_fd) = -1;
      }
    }
  }
  if (in_fd >= 0) close(in_fd);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    // A child killed at the deadline by SIGKILL (9) gives 137.
    result.status = 128 + WTERMSIG(wstatus);
  }
  return result;
}

std::string BinPath(const std::string& name) { return std::string(QN_BIN_DIR) + "/" + name; }

std::string SourcePath(const std::string& name) { return std::string(QN_SOURCE_DIR) + "/" + name; }

TempDir::TempDir() {
  // mkdtemp replaces the six X characters in place, so tmpl then holds the real folder name.
  std::string tmpl = (std::filesystem::temp_directory_path() / "qn-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Gives the owner access again in case a test took it from the folder, so that removal can work;
  // the error code keeps the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

}  // namespace qn::testing
