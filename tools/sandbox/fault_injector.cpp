/*
 * Turns JSON into fault rules and hands them out to matching requests. ParseFaultRule checks a
 * rule's form before anyone can add it; Add appends, and Take walks the rules in the order they
 * were added, so the first match decides. Take also changes what it finds, using up a rule's skip
 * first and its count after that. One mutex guards the list, because requests on several threads
 * may take rules while others are added or cleared.
 */
#include "sandbox/fault_injector.h"

namespace qn::tools::sandbox {

bool FaultRule::Matches(const std::string& request_method, const std::string& request_path) const {
  if (!method.empty() && method != request_method) return false;
  // "/v1/gateways*" matches "/v1/gateways" as well as "/v1/gateways/7/x"; a star anywhere but at
  // the end is an ordinary character.
  if (!path.empty() && path.back() == '*') return request_path.starts_with(path.substr(0, path.size() - 1));
  return path == request_path;
}

std::optional<FaultRule> ParseFaultRule(const nlohmann::json& value, std::string* error) {
  auto fail = [&](const std::string& text) -> std::optional<FaultRule> {
    if (error) *error = text;
    return std::nullopt;
  };
  if (!value.is_object()) return fail("a fault must be a JSON object");
  FaultRule rule;
  // A missing path throws, and so does an optional member that is present with the wrong type,
  // such as a count of "2"; defaults stand in for absent members alone.
  try {
    rule.path = value.at("path").get<std::string>();
    rule.method = value.value("method", "");
    rule.count = value.value("count", 1);
    rule.status = value.value("status", 0);
    rule.body = value.value("body", "");
    rule.content_type = value.value("content_type", rule.content_type);
    const nlohmann::json headers = value.value("headers", nlohmann::json::object());
    for (const auto& [name, header] : headers.items()) {
      rule.headers.emplace_back(name, header.get<std::string>());
    }
    rule.delay = std::chrono::milliseconds(value.value("delay_ms", 0));
    rule.drop = value.value("drop", false);
    rule.skip = value.value("skip", 0);
    rule.expire_tokens = value.value("expire_tokens", false);
  } catch (const nlohmann::json::exception& e) {
    return fail(std::string("invalid fault: ") + e.what());
  }
  if (rule.path.empty() || rule.path[0] != '/') return fail("a fault's path must begin with /");
  if (rule.count == 0) return fail("a fault's count must not be 0");
  if (rule.status != 0 && (rule.status < 100 || rule.status > 599)) return fail("a fault's status must be 100 to 599");
  if (rule.skip < 0) return fail("a fault's skip must not be negative");
  // A body or headers without a status would have no effect, so such a rule is refused.
  if (rule.status == 0 && rule.delay.count() == 0 && !rule.drop && !rule.expire_tokens)
    return fail("a fault needs a status, a delay, drop or expire_tokens");
  return rule;
}

void FaultInjector::Add(FaultRule rule) {
  std::lock_guard lock(mutex_);
  rules_.push_back(std::move(rule));
}

void FaultInjector::Clear() {
  std::lock_guard lock(mutex_);
  rules_.clear();
}

bool FaultInjector::Empty() {
  std::lock_guard lock(mutex_);
  return rules_.empty();
}

std::optional<FaultRule> FaultInjector::Take(const std::string& method, const std::string& path) {
  std::lock_guard lock(mutex_);
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    if (!it->Matches(method, path)) continue;
    // The search ends here, so later rules for the same path do not see a skipped request. With
    // skip 1 and count 2, the first request passes, the next two get the fault, and the fourth
    // finds the rule gone.
    if (it->skip > 0) {
      --it->skip;
      return std::nullopt;
    }
    // Copied first, because the erase below invalidates the iterator. A negative count is not
    // decremented, so that rule stays until Clear.
    FaultRule rule = *it;
    if (it->count > 0 && --it->count == 0) rules_.erase(it);
    return rule;
  }
  return std::nullopt;
}

}  // namespace qn::tools::sandbox
