// A file written under a temporary name beside its target and renamed over
// the target only once it is whole and on the disk: a reader of the target
// sees its old content or the whole new one, never a part. Documents are
// written this way, also while they are still arriving.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "sdk/error.h"
#include "sdk/process/ending_signals.h"

namespace qn::sdk::config {

class ReplacingFile {
 public:
  // Prepares to replace `path`, or to create it with `new_file_mode` (less
  // the umask) when nothing is there. An existing regular file of the user
  // keeps its permission bits (never setuid, setgid or sticky); one of
  // another user is replaced by a new file of `new_file_mode`. One the user
  // may not write is refused (the system's "Permission denied"), as a plain
  // write would be. Whatever is at the name, a symbolic link included, is
  // replaced by the new file and never followed. The folder, reached through
  // links or not, is opened here: the temporary file is made, renamed and
  // removed in that folder even if its name is swapped meanwhile. The
  // temporary file goes when an ending signal (interrupt, termination,
  // hang-up) ends the run. Every failure, a missing folder included, names
  // `path`.
  static Result<ReplacingFile> Open(std::string path, unsigned new_file_mode);

  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&& other) noexcept;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~ReplacingFile();

  // Appends to the new content; every few megabytes written, the disk is
  // asked to start writing them out.
  Status Write(std::string_view bytes);
  // Syncs the new content to the disk and renames it over the path.
  Status Commit();

  const std::string& path() const { return path_; }

 private:
  ReplacingFile(std::string path, int folder_fd, std::string name) noexcept
      : path_(std::move(path)), folder_fd_(folder_fd), name_(std::move(name)) {}
  void Discard();
  void CloseFolder();
  void StartWriteBack();

  std::string path_;
  int folder_fd_ = -1;     // the folder, open until the file is done with
  std::string name_;       // the target's name in the folder
  std::string temporary_;  // the temporary file's name in the folder
  int fd_ = -1;            // open (and locked) until committed or discarded
  off_t written_ = 0;      // bytes written so far
  off_t written_back_ = 0; // bytes whose writing out was started
  std::unique_ptr<process::RemovedOnEndingSignal> removal_;
};

}  // namespace qn::sdk::config
