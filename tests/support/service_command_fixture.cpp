/*
 * Prepares a logged-in host with the plugin installed, and builds the texts that tests compare
 * with command output. Progress and ServiceErrorText take their variable parts from the running
 * sandbox, while Table and MaskTrace work on plain strings. Faults are set and removed through the
 * sandbox's HTTP interface.
 */
#include "support/service_command_fixture.h"

#include <algorithm>
#include <regex>

#include "client/models/service_error.h"
#include "support/sandbox_client.h"

namespace qn::testing {

std::string Table(const std::vector<std::vector<std::string>>& rows) {
  // The first row fixes the number of columns: there must be at least one row, and no later row
  // may be longer than it.
  std::vector<size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows)
    for (size_t j = 0; j < row.size(); ++j) widths[j] = std::max(widths[j], row[j].size());
  std::string out;
  for (const auto& row : rows) {
    for (size_t j = 0; j < row.size(); ++j) {
      out += row[j];
      // In a column 4 wide, "ab" gets 2 blanks here and 3 below.
      if (j + 1 < row.size()) out.append(widths[j] - row[j].size(), ' ');
      out += "   ";
    }
    out += "\n";
  }
  return out;
}

std::string MaskTrace(const std::string& text) {
  return std::regex_replace(text, std::regex("Trace ID: [0-9a-f]+\n"), "Trace ID: TRACE\n");
}

void ServiceCommandFixture::SetUp() {
  fixture_.Login();
  auto installed = fixture_.InstallPlugin();
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  // Drops what login and installation sent, so Requests() starts with the test's own traffic.
  fixture_.sandbox().ClearRequests();
}

std::string ServiceCommandFixture::Progress(const std::string& start) const {
  return start + " under account " + fixture_.sandbox().tokens().account().name +
         " as user developer@example.com...\n";
}

std::string ServiceCommandFixture::ServiceErrorText(const std::string& method, const std::string& path) {
  auto client = fixture_.Client();
  auto headers = Bearer(fixture_.AccessToken());
  auto reply = method == "GET" ? client->Get(path, headers) : client->Delete(path, headers);
  auto body = client::models::Decode<client::models::ServiceError>(reply->body);
  EXPECT_TRUE(body) << reply->body;
  return body ? body->Error() : "";
}

void ServiceCommandFixture::AddFault(const nlohmann::json& rule) {
  ASSERT_EQ(fixture_.Control("/_sandbox/faults", rule.dump()), 201);
}

void ServiceCommandFixture::ClearFaults() { fixture_.Client()->Delete("/_sandbox/faults"); }

}  // namespace qn::testing
