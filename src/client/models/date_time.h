// A point in time as the service carries it in JSON: read from an RFC 3339
// text (any number of fraction digits or none, "Z" or a numeric offset, or no
// zone at all, which means UTC), written with exactly three fraction digits.
// The value keeps the zone offset it was read with, so a time read with
// +02:00 is written with +02:00 again.
//
// The empty value is 0001-01-01T00:00:00Z; an empty text reads as the Unix
// epoch, 1970-01-01T00:00:00Z.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/error.h"

namespace qn::client::models {

class DateTime {
 public:
  // Seconds from the Unix epoch to 0001-01-01T00:00:00Z.
  static constexpr std::int64_t kZeroUnixSeconds = -62135596800;

  DateTime() = default;

  // An instant given as Unix seconds and nanoseconds, shown in the zone that
  // is `offset_seconds` east of UTC.
  static DateTime FromUnix(std::int64_t seconds, std::int32_t nanos = 0, std::int32_t offset_seconds = 0);

  // Reads the text forms above; fails for anything else (02/01/2020, a
  // 30 February, an hour 24, trailing characters).
  static sdk::Result<DateTime> Parse(std::string_view text);

  // The written form, e.g. 2020-01-02T03:04:05.100+02:00: fraction truncated
  // to milliseconds, "Z" for a zero offset.
  std::string String() const;

  // Room for the longest written form.
  static constexpr std::size_t kMaxWritten = 64;
  // The written form, put in `buffer`.
  std::string_view Write(char (&buffer)[kMaxWritten]) const;

  bool IsZero() const { return unix_seconds_ == kZeroUnixSeconds && nanos_ == 0; }
  std::int64_t UnixSeconds() const { return unix_seconds_; }
  std::int32_t Nanos() const { return nanos_; }
  std::int32_t OffsetSeconds() const { return offset_seconds_; }

  bool operator==(const DateTime&) const = default;

 private:
  std::int64_t unix_seconds_ = kZeroUnixSeconds;
  std::int32_t nanos_ = 0;
  std::int32_t offset_seconds_ = 0;
};

}  // namespace qn::client::models
