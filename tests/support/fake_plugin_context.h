// A plugin context for tests: a host with no session unless the test sets
// one, with the values the dispatch reads settable.
#pragma once

#include <string>

#include "sdk/plugin/empty_plugin_context.h"

namespace qn::testing {

class FakePluginContext : public sdk::plugin::EmptyPluginContext {
 public:
  bool logged_in = false;
  std::string cloud_type;
  std::string cli_name;
  std::string trace;

  bool IsLoggedIn() const override { return logged_in; }
  std::string CloudType() const override { return cloud_type; }
  std::string CLIName() const override { return cli_name; }
  std::string Trace() const override { return trace; }
};

}  // namespace qn::testing
