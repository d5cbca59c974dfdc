// Faults for tests: the next N requests to a path answer a given status and
// body, wait before answering, or lose their connection.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qn::tools::sandbox {

struct FaultRule {
  std::string method;  // empty: any method
  std::string path;    // exact path, or a prefix when it ends in "*"
  int count = 1;       // requests it applies to; negative: all of them
  int status = 0;      // 0: no status of its own (a delay alone lets the request through)
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;  // added to the reply (a Retry-After)
  std::chrono::milliseconds delay{0};
  bool drop = false;  // close the connection without a complete reply (with a body: after it, announced as
                      // twice as long, so the body breaks off half-way)
  int skip = 0;       // matching requests let through untouched before the rule applies
  bool expire_tokens = false;  // expire every access token, then let the request go on


  bool Matches(const std::string& request_method, const std::string& request_path) const;
};

// Reads a rule from its JSON form:
// {"path": "/v1/gateways", "method": "GET", "count": 2, "status": 500, "body": "...",
//  "content_type": "...", "headers": {"Retry-After": "1"}, "delay_ms": 100, "drop": false, "skip": 1,
//  "expire_tokens": false}
std::optional<FaultRule> ParseFaultRule(const nlohmann::json& value, std::string* error);

class FaultInjector {
 public:
  void Add(FaultRule rule);
  void Clear();
  // Whether every rule was used up (or none was added).
  bool Empty();
  // The rule that applies to this request, counted as used; empty when none.
  std::optional<FaultRule> Take(const std::string& method, const std::string& path);

 private:
  std::mutex mutex_;
  std::vector<FaultRule> rules_;
};

}  // namespace qn::tools::sandbox
