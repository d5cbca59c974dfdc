// ZEFRACLOUD_QN_MAX_RETRIES against the sandbox's fault rules: what is sent
// again, what never is, and what the user and the trace are told.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/service_command_fixture.h"

namespace qn::testing {
namespace {

using nlohmann::json;

// The search resumes one character past each match, so overlapping matches would count too.
// "REQUEST:" cannot overlap itself, so here the result is its plain number of occurrences; no
// match gives 0.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class Retries : public ServiceCommandFixture {
 protected:
  // qn-cli with the trace on the error stream and ZEFRACLOUD_QN_MAX_RETRIES
  // set to `retries` (unset when empty).
  ProcessResult RunTraced(const std::vector<std::string>& args, const std::string& retries) {
    ProcessOptions options = fixture_.QnCliOptions();
    options.env["ZEFRACLOUD_TRACE"] = "true";
    // An empty string adds no variable, while "0" sets it, so the table can test both ways of not
    // retrying.
    if (!retries.empty()) options.env["ZEFRACLOUD_QN_MAX_RETRIES"] = retries;
    return RunProcess(BinPath("qn-cli"), args, options);
  }
};

TEST_F(Retries, PassingFailuresAreRetriedWhenAsked) {
  const json busy = {{"path", "/v1/gateways"}, {"status", 503}, {"body", "busy"}, {"content_type", "text/plain"}};
  const std::vector<std::string> list = {"gateways", "--output", "json"};
  const std::vector<std::string> create = {"gateway-create",         "gw",          "--bgp-asn",       "64999",
                                           "--cross-connect-router", "xcr01.dal03", "--location-name", "dal03",
                                           "--speed-mbps",           "1000",        "--type",          "DEDICATED"};
  // Each variant is a copy, so the member added to it leaves `busy` unchanged for the rows that
  // use it directly.
  json later = busy;
  later["headers"] = {{"Retry-After", "1"}};
  json much_later = busy;
  // Retry-After is in seconds: the 1 above shows up in the trace as 1000 ms, while 120 is expected
  // to end the run after one request although three retries are allowed.
  much_later["headers"] = {{"Retry-After", "120"}};
  json dropped = {{"path", "/v1/gateways"}, {"drop", true}};
  json busy_post = busy;
  busy_post["method"] = "POST";
  struct Case {
    const char* name;
    json fault;
    std::vector<std::string> args;
    std::string retries;
    int status;
    // The first try counts as well. With "2", three tries are allowed, hence "try 2 of 3", but the
    // second already succeeds, so two requests are expected.
    size_t sent;               // requests in the trace
    std::string noted;         // in the trace before the repeat; empty: no repeat
    std::string failure = "";  // part of the output
  } const cases[] = {
      {"503 then 200", busy, list, "2", 0, 2, "RETRY: 503 Service Unavailable; try 2 of 3 in "},
      {"503 with Retry-After then 200", later, list, "1", 0, 2,
       "RETRY: 503 Service Unavailable; try 2 of 2 in 1000 ms"},
      {"a dropped connection then 200", dropped, list, "1", 0, 2, "RETRY: Get \""},
      {"Retry-After beyond the longest wait", much_later, list, "3", 1, 1, "",
       "description: busy.\nThe service asked to be tried again in 120 seconds.\n"},
      {"a POST that was sent", busy_post, create, "3", 1, 1, ""},
      {"no retries asked for", busy, list, "", 1, 1, ""},
      {"zero retries", busy, list, "0", 1, 1, ""},
      {"a value out of range is ignored", busy, list, "11", 1, 1, ""},
      {"a value that is no number is ignored", busy, list, "2x", 1, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AddFault(c.fault);
    auto run = RunTraced(c.args, c.retries);
    // EXPECT, unlike ASSERT, lets a failed row run on to ClearFaults below, so its fault cannot
    // reach the next row.
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_EQ(CountOf(run.err, "REQUEST:"), c.sent) << run.err;
    if (c.noted.empty()) {
      EXPECT_EQ(run.err.find("RETRY:"), std::string::npos) << run.err;
    } else {
      EXPECT_NE(run.err.find(c.noted), std::string::npos) << run.err;
    }
    if (!c.failure.empty()) EXPECT_NE(run.out.find(c.failure), std::string::npos) << run.out;
    // json::accept judges the whole text, so a retry notice mixed into the output would fail here
    // even if the list itself were right.
    if (c.status == 0) EXPECT_TRUE(json::accept(run.out)) << run.out;
    ClearFaults();
  }
}

}  // namespace
}  // namespace qn::testing
