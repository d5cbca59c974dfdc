// A point in time carried in JSON as an integer count of Unix seconds.
#pragma once

#include <chrono>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace qn::sdk::config {

class UnixTime {
 public:
  using Clock = std::chrono::system_clock;

  UnixTime() = default;  // the instant 0, 1970-01-01T00:00:00Z
  explicit UnixTime(Clock::time_point time) : time_(time) {}
  static UnixTime FromSeconds(std::int64_t seconds) { return UnixTime(Clock::time_point(std::chrono::seconds(seconds))); }

  // Accepts a JSON integer; null reads as the instant 0. A number with a
  // fraction or an exponent, a string or anything else is an error.
  template <class Json>
  static Result<UnixTime> FromJson(const Json& value) {
    if (value.is_null()) return UnixTime();
    if (value.is_number_integer() && !value.is_number_unsigned()) return FromSeconds(value.template get<std::int64_t>());
    if (value.is_number_unsigned() && value.template get<std::uint64_t>() <= INT64_MAX) {
      return FromSeconds(static_cast<std::int64_t>(value.template get<std::uint64_t>()));
    }
    return Fail("a Unix time must be an integer number of seconds");
  }

  // Whole seconds (a fraction is dropped), as a JSON integer.
  nlohmann::json ToJson() const { return Seconds(); }

  std::int64_t Seconds() const { return std::chrono::floor<std::chrono::seconds>(time_.time_since_epoch()).count(); }
  Clock::time_point Time() const { return time_; }
  bool operator==(const UnixTime&) const = default;

 private:
  Clock::time_point time_{};
};

}  // namespace qn::sdk::config
