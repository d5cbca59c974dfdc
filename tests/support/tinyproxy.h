// A real forwarding proxy for tests: tinyproxy on a free loopback port with a
// generated configuration, stopped on destruction. Its log tells which
// requests went through it.
#pragma once

#include <string>
#include <sys/types.h>

namespace qn::testing {

class Tinyproxy {
 public:
  // Writes the configuration and the log into `folder`.
  explicit Tinyproxy(const std::string& folder);
  ~Tinyproxy();
  Tinyproxy(const Tinyproxy&) = delete;
  Tinyproxy& operator=(const Tinyproxy&) = delete;

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string log() const;

 private:
  std::string log_path_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace qn::testing
