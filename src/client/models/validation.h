// Constraint checks of the service's records: required members, patterns
// (RE2 syntax), enumerations, bounds and named formats. A record's Validate
// collects every broken rule and returns them together as one
// ValidationError ("validation failure list").
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/error.h"

namespace qn::client::models {

// The constraints of one member. An empty text leaves a rule out; `one_of`
// lists the allowed values separated by "|".
struct Rules {
  bool required = false;
  std::string_view one_of;
  std::string_view pattern;
  std::optional<std::int64_t> minimum;
  std::optional<std::int64_t> maximum;
  std::string_view format;
};

// One broken rule: the member's dotted name, where it was found and the rule.
struct ValidationFailure {
  std::string name;
  std::string in;
  std::string message;  // the whole sentence, e.g. "limit in body should be less than or equal to 100"
  bool operator==(const ValidationFailure&) const = default;
};

class ValidationError : public sdk::ErrorRecord {
 public:
  explicit ValidationError(std::vector<ValidationFailure> failures) : failures_(std::move(failures)) {}
  // "validation failure list:" followed by one line per failure.
  std::string Text() const override;
  const std::vector<ValidationFailure>& Failures() const { return failures_; }

 private:
  std::vector<ValidationFailure> failures_;
};

// Named string formats ("date-time", "uuid"); a format the registry does not
// know accepts every value.
class FormatRegistry {
 public:
  using Check = std::function<bool(std::string_view)>;
  void Add(std::string name, Check check) { checks_[std::move(name)] = std::move(check); }
  bool Validates(std::string_view format, std::string_view value) const;

 private:
  std::map<std::string, Check, std::less<>> checks_;
};

// The registry with "date-time" and "uuid".
const FormatRegistry& DefaultFormats();

// The collector a record's checks write into; `name` is the member's full
// dotted name.
class Failures {
 public:
  void Required(const std::string& name);
  // Checks a present (non-empty) text against the rules that apply to texts.
  void CheckText(const std::string& name, std::string_view value, const Rules& rules, const FormatRegistry& formats);
  void CheckInteger(const std::string& name, std::int64_t value, const Rules& rules);

  // Renames the failures from index `from` on as members of `parent`.
  void Nest(size_t from, const std::string& parent);
  size_t size() const { return list_.size(); }
  sdk::Status Result() const;

 private:
  void Add(const std::string& name, std::string message);
  std::vector<ValidationFailure> list_;
};

// An absolute http or https URL (links of list replies, error details).
inline constexpr std::string_view kUrlPattern = R"(^http(s)?:\/\/([^\/?#]*)([^?#]*)(\?([^#]*))?(#(.*))?$)";

// Whether `text` matches the RE2 `pattern` (compiled once and kept).
bool MatchesPattern(std::string_view pattern, std::string_view text);

}  // namespace qn::client::models
