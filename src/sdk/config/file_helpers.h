// Whole-file reads and crash-safe whole-file writes for the files that hold a
// user's session, settings or documents.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "sdk/config/file_error.h"
#include "sdk/error.h"

namespace qn::sdk::config {

// Creates `path` and every missing parent with `mode`; folders that exist
// keep theirs.
Status MakeDirs(const std::string& path, unsigned mode);

// The whole content of a regular file; fails with a FileError (EFBIG when
// the file is larger than `maxSize`, EISDIR for a folder, EINVAL at once for
// a named pipe, a device or a socket).
Result<std::string> ReadWholeFile(const std::string& path, std::size_t maxSize);

// The failure for reading a path that is no regular file (`mode` as from
// stat): a FileError of code EINVAL that says what it is instead, e.g. "it is
// a named pipe, not a regular file".
std::unexpected<Error> NotRegularFile(const std::string& path, unsigned mode);

// Writes `content` to `path` so that the path holds either its old content
// or the whole new one, whatever happens: the bytes go to a temporary file
// in the same folder, created with `mode` less the process's umask (as any
// new file), are synced to the disk, and the temporary file is renamed over
// `path`, so the file has that mode from the moment it appears. On failure
// the temporary file is removed and `path` is untouched. A symbolic link at
// `path` is kept and the file it points to is replaced. With `replace` false
// an existing file is never replaced: the call then fails with a FileError
// of code EEXIST. The temporary file is locked while it exists; temporary
// files of this name pattern that nobody holds (left by a writer that was
// killed) are removed first.
Status WriteFileAtomically(const std::string& path, const std::string& content, bool replace = true,
                           unsigned mode = 0600);

// A coming WriteFileAtomically of `path` whose room on the disk is taken
// before its content is known: the temporary file is made at once and given
// `bytes` bytes of disk space, synced, so that a full disk or a file-size
// limit shows now, and not after something that cannot be undone. Commit
// then writes the content into that file (which may be smaller, or larger
// than the room taken), syncs it and renames it over the path. Until then,
// and if Commit fails, nothing at `path` changes; a reservation that goes
// without a Commit removes its temporary file.
class ReservedReplacement {
 public:
  static Result<ReservedReplacement> Make(const std::string& path, std::size_t bytes, unsigned mode = 0600);

  ReservedReplacement(ReservedReplacement&& other) noexcept;
  ReservedReplacement& operator=(ReservedReplacement&&) = delete;
  ~ReservedReplacement();

  // Once only; fails with the FileError met.
  Status Commit(const std::string& content);

 private:
  ReservedReplacement(std::string path, std::string target, std::string temporary, int fd)
      : path_(std::move(path)), target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}
  void Discard();

  std::string path_;       // as the caller named it, for messages
  std::string target_;     // the file replaced
  std::string temporary_;  // beside the target
  int fd_ = -1;            // open and locked until the rename or removal
};

// The folder `folder` opened for the *at calls (openat, renameat, unlinkat),
// links on the way followed; or -1 with errno set. Where the folder may be
// entered but not listed, the descriptor serves those calls only.
int OpenFolder(const std::string& folder);

// A temporary file made in the open folder `folder_fd` (named `folder` in
// failures) for writing `target_name` there under another name first: "." +
// the target's name + ".tmp-" + six letters or digits (`name`), created with
// O_EXCL and `mode` (less the umask), and locked while `fd` is open, so no
// other writer takes it for a leftover. Leftovers of writers that were
// killed are removed before it is made. Fails with the system's error.
struct TemporaryFile {
  int fd = -1;
  std::string name;
};
Result<TemporaryFile> CreateTemporaryIn(int folder_fd, const std::string& folder, const std::string& target_name,
                                        unsigned mode);

}  // namespace qn::sdk::config
