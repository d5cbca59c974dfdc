// The sandbox's command line.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "sandbox/fault_injector.h"
#include "sdk/error.h"

namespace qn::tools::sandbox {

struct SandboxOptions {
  int port = 0;               // 0: a free port, printed on start
  std::string state_dir;      // certificates and sandbox.json; empty: a fresh temporary folder
  std::string state_file;     // empty: state in memory only
  bool plain_http = false;
  std::chrono::seconds token_lifetime{3600};
  int page_size = 25;         // page size when a list request names none
  std::string client_secret;  // the IAM client's secret; empty: any secret is accepted
  std::string password;       // the users' password; empty: any non-empty password is accepted
  std::string region = "us-east";
  std::vector<FaultRule> faults;
  // 0: a read moves a pending gateway or connection on at once; otherwise a
  // resource moves on by itself once it has spent this long in its state.
  std::chrono::seconds lifecycle_delay{0};
  bool help = false;
};

extern const char* const kSandboxUsage;

sdk::Result<SandboxOptions> ParseSandboxOptions(const std::vector<std::string>& args);

}  // namespace qn::tools::sandbox
