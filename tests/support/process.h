// Runs a built executable as a child process with its own environment,
// working folder and standard input, and collects what it wrote.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qn::testing {

struct ProcessResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number when killed
};

struct ProcessOptions {
  // The child's whole environment; nothing is inherited unless
  // `inherit_environment` is set, in which case these entries are added.
  std::map<std::string, std::string> env;
  bool inherit_environment = false;
  std::optional<std::string> cwd;
  std::string stdin_data;
  bool close_stdin = false;  // give the child no standard input at all
  int timeout_seconds = 60;
  // The child's file size limit in bytes (RLIMIT_FSIZE), with SIGXFSZ left
  // to its default (ending the process) as a shell's ulimit leaves it: a
  // child that ignores the signal sees EFBIG, as on a full disk.
  std::optional<long> file_size_limit;
  // The child's address space limit in bytes (RLIMIT_AS): allocations past
  // it fail as when memory runs out.
  std::optional<long> address_space_limit;
  // Run the child as this user (and group) id; needs a parent running as root.
  std::optional<unsigned> user_id;
  // The child's standard output instead of the pipe: a file opened for
  // writing (such as /dev/full), or none at all (closed, as by `>&-`).
  std::optional<std::string> stdout_file;
  bool close_stdout = false;
  // The pipe's reading end is closed as soon as the child runs, as by a
  // reader that stopped early (`| head -c1`): the child's writes meet EPIPE.
  bool stdout_reader_quits = false;
  // Signals the child starts with ignored, as a parent may leave them.
  std::vector<int> ignored_signals;
  // Called with the child's process id once it runs, before its output is
  // read (to signal it from another thread, say).
  std::function<void(int pid)> on_start;
};

ProcessResult RunProcess(const std::string& path, const std::vector<std::string>& args,
                         const ProcessOptions& options = {});

// Path of a binary built into build/bin.
std::string BinPath(const std::string& name);
// Path of a file or folder in the source tree (such as "resources/i18n").
std::string SourcePath(const std::string& name);

// A fresh temporary folder, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

}  // namespace qn::testing
