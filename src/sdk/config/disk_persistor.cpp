/*
 * Maps a record to file bytes through its own Marshal and Unmarshal and leaves disk work to the
 * file helpers, whose FileError codes decide which failures have a fallback. Reserve splits a save
 * in two, so a full disk shows before the caller commits. Load and Save take no lock themselves:
 * callers hold the result of LockAcrossProcesses around them.
 */
#include "sdk/config/disk_persistor.h"

#include <cerrno>

#include "sdk/config/file_helpers.h"
#include "sdk/config/paths.h"

namespace qn::sdk::config {
namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFileError(const Error& error, int code) {
  const auto* file = error.As<FileError>();
  return file != nullptr && file->Code() == code;
}

}  // namespace

bool DiskPersistor::Exists() const { return FileExists(filePath_); }

Status DiskPersistor::Load(DataInterface& data) {
  if (auto made = MakeDirs(FolderOf(filePath_), 0700); !made) return made;

  // Two rounds at most: when the file is missing we create it, but only if
  // no other process created it meanwhile; if one did, we read that file.
  for (int round = 0; round < 2; ++round) {
    auto content = ReadWholeFile(filePath_, kMaxFileSize);
    if (content) {
      if (auto decoded = data.Unmarshal(*content); !decoded) {
        return Fail("decode " + filePath_ + ": " + decoded.error().Text());
      }
      return {};
    }
    if (!IsFileError(content.error(), ENOENT)) return std::unexpected(content.error());

    // The failed read left data untouched, so these bytes are the defaults the caller passed in.
    auto bytes = data.Marshal();
    if (!bytes) return std::unexpected(bytes.error());
    auto created = WriteFileAtomically(filePath_, *bytes, /*replace=*/false);
    if (created || !IsFileError(created.error(), EEXIST)) return created;
  }
  // A dangling symbolic link ends here: opening it gives ENOENT, yet creating a hard link at its
  // path gives EEXIST, in both rounds.
  return Fail(FileError("create", filePath_, EEXIST));
}

Status DiskPersistor::Save(const DataInterface& data) {
  auto bytes = data.Marshal();
  if (!bytes) return std::unexpected(bytes.error());
  return WriteFileAtomically(filePath_, *bytes);
}

Result<std::optional<FileLock>> DiskPersistor::LockAcrossProcesses(std::chrono::milliseconds wait) {
  // The lock needs its own file because a save renames a new file over filePath_, and a lock on
  // the old one would no longer exclude anyone.
  auto lock = FileLock::Exclusive(filePath_ + ".lock", wait);
  if (!lock) {
    if (IsFileError(lock.error(), ENOLCK) || IsFileError(lock.error(), EOPNOTSUPP) ||
        IsFileError(lock.error(), ENOSYS)) {
      return std::optional<FileLock>();
    }
    return std::unexpected(lock.error());
  }
  return std::optional<FileLock>(std::move(*lock));
}

namespace {

class DiskReservation final : public SaveReservation {
 public:
  explicit DiskReservation(ReservedReplacement replacement) : replacement_(std::move(replacement)) {}
  Status Save(const DataInterface& data) override {
    auto bytes = data.Marshal();
    if (!bytes) return std::unexpected(bytes.error());
    // Commit gives up the descriptor whether it succeeds or fails, so another Save gets EBADF; a
    // Marshal failure above keeps the reservation usable.
    return replacement_.Commit(*bytes);
  }

 private:
  ReservedReplacement replacement_;
};

}  // namespace

Result<std::unique_ptr<SaveReservation>> DiskPersistor::Reserve(std::size_t bytes) {
  auto reserved = ReservedReplacement::Make(filePath_, bytes);
  if (!reserved) return std::unexpected(reserved.error());
  return std::unique_ptr<SaveReservation>(std::make_unique<DiskReservation>(std::move(*reserved)));
}

}  // namespace qn::sdk::config
