// One record kept in one JSON file on disk.
//
// Load creates the folder chain (mode 0700) and, when the file is missing,
// the file itself with the record's defaults (mode 0600). A file that exists
// but cannot be read or decoded is reported and left exactly as it is.
//
// Save never leaves a half-written file behind: the content goes to a
// temporary file beside the target (mode 0600 from creation), is flushed to
// the disk, and is renamed over the target. On any failure the old file stays
// as it was and the temporary file is removed.
#pragma once

#include <cstddef>
#include <string>

#include "sdk/config/persistor.h"

namespace qn::sdk::config {

class DiskPersistor : public Persistor {
 public:
  explicit DiskPersistor(std::string filePath) : filePath_(std::move(filePath)) {}

  bool Exists() const override;
  Status Load(DataInterface& data) override;
  Status Save(const DataInterface& data) override;
  // An exclusive lock on the file's lock file: the file's path and ".lock".
  // On a file system without locks (some network file systems answer
  // ENOLCK, EOPNOTSUPP or ENOSYS) there is none, and saves go unlocked.
  Result<std::optional<FileLock>> LockAcrossProcesses(std::chrono::milliseconds wait) override;
  // The temporary file of the coming save, made now with `bytes` bytes of
  // disk space taken (see ReservedReplacement).
  Result<std::unique_ptr<SaveReservation>> Reserve(std::size_t bytes) override;

  const std::string& FilePath() const { return filePath_; }

  // Files larger than this are refused on load rather than read into memory;
  // a configuration file is a few kilobytes.
  static constexpr std::size_t kMaxFileSize = 64u << 20;

 private:
  std::string filePath_;
};

}  // namespace qn::sdk::config
