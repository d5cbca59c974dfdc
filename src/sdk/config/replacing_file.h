// A file written under a temporary name beside its target and renamed over
// the target only once it is whole and on the disk: a reader of the target
// sees its old content or the whole new one, never a part. Documents are
// written this way, also while they are still arriving.
#pragma once

#include <string>
#include <string_view>

#include "sdk/error.h"

namespace qn::sdk::config {

class ReplacingFile {
 public:
  // Prepares to replace `path`, or to create it with `new_file_mode` (less
  // the umask) when nothing is there. An existing regular file keeps its
  // mode, and one the user may not write is refused (the system's
  // "Permission denied"), as a plain write would be. Whatever is at the
  // name, a symbolic link included, is replaced by the new file and never
  // followed; the folder, reached through links or not, is the one the path
  // names. Every failure, a missing folder included, names `path`.
  static Result<ReplacingFile> Open(std::string path, unsigned new_file_mode);

  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&& other) noexcept;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~ReplacingFile();

  // Appends to the new content.
  Status Write(std::string_view bytes);
  // Syncs the new content to the disk and renames it over the path.
  Status Commit();

  const std::string& path() const { return path_; }

 private:
  ReplacingFile(std::string path, std::string temporary, int fd)
      : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd) {}
  void Discard();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;  // open (and locked) until committed or discarded
};

}  // namespace qn::sdk::config
