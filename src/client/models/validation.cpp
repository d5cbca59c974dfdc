/*
 * Checks texts and integers against a member's rules and gathers every broken one, so a single
 * value can add several entries. Pattern rules and the uuid format share one mutex-guarded cache
 * of compiled expressions. A caller can note size() before checking a nested record and pass it to
 * Nest afterwards, which puts the parent's name on the new entries alone. Result then turns the
 * list into one error, or into success when it is empty.
 */
#include "client/models/validation.h"

#include <memory>
#include <mutex>

#include <fmt/format.h>
#include <re2/re2.h>

#include "client/models/date_time.h"

namespace qn::client::models {

std::string ValidationError::Text() const {
  std::string text = "validation failure list";
  if (!failures_.empty()) text += ":";
  for (const auto& f : failures_) text += "\n" + f.message;
  return text;
}

bool FormatRegistry::Validates(std::string_view format, std::string_view value) const {
  auto it = checks_.find(format);
  return it == checks_.end() || it->second(value);
}

const FormatRegistry& DefaultFormats() {
  static const FormatRegistry registry = [] {
    FormatRegistry r;
    r.Add("date-time", [](std::string_view v) { return !v.empty() && DateTime::Parse(v).has_value(); });
    // Each hyphen is optional by itself, so 32 bare hex digits pass too; (?i) admits capitals.
    r.Add("uuid", [](std::string_view v) {
      return MatchesPattern("(?i)^[0-9a-f]{8}-?[0-9a-f]{4}-?[0-9a-f]{4}-?[0-9a-f]{4}-?[0-9a-f]{12}$", v);
    });
    return r;
  }();
  return registry;
}

// The search is unanchored, so a pattern that must cover the whole text needs its own ^ and $. A
// pattern that does not compile is cached as well and matches nothing.
bool MatchesPattern(std::string_view pattern, std::string_view text) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<RE2>, std::less<>> compiled;
  const RE2* re;
  {
    std::lock_guard lock(mutex);
    auto it = compiled.find(pattern);
    if (it == compiled.end()) {
      auto fresh = std::make_unique<RE2>(re2::StringPiece(pattern.data(), pattern.size()), RE2::Quiet);
      it = compiled.emplace(std::string(pattern), std::move(fresh)).first;
    }
    // Usable after the lock is released: entries are never erased, and RE2 allows concurrent
    // matching on a const object.
    re = it->second.get();
  }
  return re->ok() && RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *re);
}

void Failures::Add(const std::string& name, std::string message) {
  list_.push_back({name, "body", std::move(message)});
}

void Failures::Required(const std::string& name) { Add(name, fmt::format("{} in body is required", name)); }

void Failures::CheckText(const std::string& name, std::string_view value, const Rules& rules,
                         const FormatRegistry& formats) {
  if (!rules.pattern.empty() && !MatchesPattern(rules.pattern, value)) {
    Add(name, fmt::format("{} in body should match '{}'", name, rules.pattern));
  }
  if (!rules.one_of.empty()) {
    bool found = false;
    std::string_view rest = rules.one_of;
    // For "classic|vpc" and the value "vpc", the first round compares "classic" and drops 8
    // characters, bar included; the second compares "vpc" and finds no further bar.
    while (!found) {
      size_t bar = rest.find('|');
      found = rest.substr(0, bar) == value;
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
    if (!found) {
      std::string allowed(rules.one_of);
      for (auto& c : allowed) c = c == '|' ? ' ' : c;
      Add(name, fmt::format("{} in body should be one of [{}]", name, allowed));
    }
  }
  if (!rules.format.empty() && !formats.Validates(rules.format, value)) {
    Add(name, fmt::format("{} in body must be of type {}: \"{}\"", name, rules.format, value));
  }
}

void Failures::CheckInteger(const std::string& name, std::int64_t value, const Rules& rules) {
  if (rules.maximum && value > *rules.maximum) {
    Add(name, fmt::format("{} in body should be less than or equal to {}", name, *rules.maximum));
  }
  if (rules.minimum && value < *rules.minimum) {
    Add(name, fmt::format("{} in body should be greater than or equal to {}", name, *rules.minimum));
  }
}

// Nest inner records first: "id" under "port" becomes "port.id", then under "gateway"
// "gateway.port.id".
void Failures::Nest(size_t from, const std::string& parent) {
  for (size_t i = from; i < list_.size(); ++i) {
    auto& f = list_[i];
    // The sentence starts with the name; renaming the one renames the other.
    f.message = parent + "." + f.message;
    f.name = parent + "." + f.name;
  }
}

sdk::Status Failures::Result() const {
  if (list_.empty()) return {};
  return sdk::Fail(ValidationError(list_));
}

}  // namespace qn::client::models
