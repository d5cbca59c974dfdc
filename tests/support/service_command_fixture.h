// The base of the service command tests: a logged-in host with the plugin
// installed against a fresh sandbox, and helpers to compare what a command
// printed with what the terminal and the service would show.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/sandbox_fixture.h"

namespace qn::testing {

// A table as the terminal prints it: every cell but the last padded to its
// column's width, three blanks after every cell.
std::string Table(const std::vector<std::vector<std::string>>& rows);

// The sandbox gives every error body a fresh trace identifier; this masks it.
std::string MaskTrace(const std::string& text);

class ServiceCommandFixture : public ::testing::Test {
 protected:
  explicit ServiceCommandFixture(SandboxFixture::Options options = {}) : fixture_(options) {}

  void SetUp() override;

  // "START under account A as user U...\n" for this session.
  std::string Progress(const std::string& start) const;

  // The text of the service error body the sandbox answers `method path` with.
  std::string ServiceErrorText(const std::string& method, const std::string& path);

  std::vector<tools::sandbox::RecordedRequest> Requests() const { return fixture_.sandbox().requests(); }

  // Installs a fault rule in the sandbox; ClearFaults removes them all.
  void AddFault(const nlohmann::json& rule);
  void ClearFaults();

  mutable SandboxFixture fixture_;
};

}  // namespace qn::testing
