// A failed file-system call: what was tried, on which path, and the system's
// error number, so callers can tell "access denied" from "not found" without
// reading the text.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include "sdk/error.h"

namespace qn::sdk::config {

class FileError : public ErrorRecord {
 public:
  FileError(std::string operation, std::string path, int code)
      : operation_(std::move(operation)), path_(std::move(path)), code_(code) {}
  // With a reason of our own in place of the system's text for `code`.
  FileError(std::string operation, std::string path, int code, std::string reason)
      : operation_(std::move(operation)), path_(std::move(path)), code_(code), reason_(std::move(reason)) {}

  std::string Text() const override {
    return operation_ + " " + path_ + ": " + (reason_.empty() ? std::string(std::strerror(code_)) : reason_);
  }
  const std::string& Path() const { return path_; }
  int Code() const { return code_; }  // errno value

 private:
  std::string operation_;
  std::string path_;
  int code_;
  std::string reason_;
};

}  // namespace qn::sdk::config
