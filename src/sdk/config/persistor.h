// The persistence seam: a record that knows its file form, and the storage
// of one such record. The session repository and the plugin settings store
// read and write through a Persistor; the disk is one implementation.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdk/config/file_lock.h"
#include "sdk/error.h"

namespace qn::sdk::config {

class DataInterface {
 public:
  virtual ~DataInterface() = default;
  // The whole file content.
  virtual Result<std::string> Marshal() const = 0;
  // Fills the record from the whole file content; on failure the record is
  // left as it was.
  virtual Status Unmarshal(std::string_view content) = 0;
};

class Persistor {
 public:
  virtual ~Persistor() = default;
  virtual bool Exists() const = 0;
  virtual Status Load(DataInterface& data) = 0;
  virtual Status Save(const DataInterface& data) = 0;

  // Serialises a read-change-save among every process that stores to the
  // same place; held until the returned lock goes. Storage that nobody else
  // shares needs none.
  virtual Result<std::optional<FileLock>> LockAcrossProcesses() { return std::optional<FileLock>(); }
  // Whether a Save could be carried out now, checked without changing what
  // is stored; fails with the reason the Save would fail with.
  virtual Status CheckWritable() const { return {}; }
};

}  // namespace qn::sdk::config
