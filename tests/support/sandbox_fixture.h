// End-to-end set-up: a sandbox serving on a free port of 127.0.0.1 with a
// fresh state folder, a fresh host configuration folder, and helpers that run
// the host stand-in (`zefracloud ...`, `zefracloud qn ...`) or `qn-cli`
// directly against them, returning streams and exit status.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sandbox/sandbox.h"
#include "support/process.h"

namespace httplib {
class Client;
}  // namespace httplib

namespace qn::testing {

class SandboxFixture {
 public:
  struct Options {
    int token_lifetime_seconds = 3600;
    bool plain_http = false;
    int page_size = 25;
    std::string password;  // empty: any non-empty password logs in
    int lifecycle_delay_seconds = 0;  // 0: a read moves pending work on at once
  };
  SandboxFixture() : SandboxFixture(Options{}) {}
  explicit SandboxFixture(Options options);

  tools::sandbox::Sandbox& sandbox() { return *sandbox_; }
  const std::string& config_dir() const { return config_dir_; }
  std::string path(const std::string& name) const { return home_ / name; }

  // The environment the host stand-in and the plugin run with: the fresh
  // configuration folder, and the sandbox as service endpoint and trust anchor.
  std::map<std::string, std::string> Env() const;

  ProcessResult Host(const std::vector<std::string>& args, const std::string& stdin_data = "") const;
  // `zefracloud login` against the sandbox (fails the test when it fails).
  void Login() const;
  // `zefracloud plugin install PATH` (default: the built qn-cli).
  ProcessResult InstallPlugin(const std::string& executable = BinPath("qn-cli")) const;
  // `zefracloud qn ARGS...`.
  ProcessResult Qn(const std::vector<std::string>& args, const std::string& stdin_data = "") const;
  // `qn-cli ARGS...` started directly, with the variables the host would set.
  ProcessResult QnCli(const std::vector<std::string>& args, const std::string& stdin_data = "") const;
  // What QnCli runs qn-cli with, for callers that change some of it.
  ProcessOptions QnCliOptions() const;

  // An HTTP client of the sandbox that trusts its CA (the tests that speak
  // HTTP include the library), and a fresh access token.
  std::unique_ptr<httplib::Client> Client() const;
  std::string AccessToken();
  // POST to the sandbox's control API (a path under /_sandbox/) with a JSON
  // body: the reply's status, 0 without a reply.
  int Control(const std::string& path, const std::string& json_body = "") const;

 private:
  TempDir home_;
  std::string config_dir_;
  std::unique_ptr<tools::sandbox::Sandbox> sandbox_;
};

}  // namespace qn::testing
