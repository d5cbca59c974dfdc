// Whole-file reads and crash-safe whole-file writes for the files that hold a
// user's session, settings or documents.
#pragma once

#include <cstddef>
#include <string>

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

// A temporary file made beside `target` for writing it under another name
// first: "." + the target's name + ".tmp-" + six letters or digits, created
// with O_EXCL and `mode` (less the umask), and locked while `fd` is open, so
// no other writer takes it for a leftover. Leftovers of writers that were
// killed are removed before it is made. Fails with the system's error.
struct TemporaryFile {
  int fd = -1;
  std::string path;
};
Result<TemporaryFile> CreateTemporaryBeside(const std::string& target, unsigned mode);

// Whether a save to `path` could create its temporary file: makes one and
// removes it. Fails with the FileError that the save would meet.
Status CheckFolderWritable(const std::string& path);

}  // namespace qn::sdk::config
