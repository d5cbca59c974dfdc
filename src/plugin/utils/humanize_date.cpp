/*
 * Turns a UTC timestamp into local time with a numeric offset. ParseUtc checks the fixed layout
 * and yields Unix seconds plus milliseconds; HumanizeDate lets the C library convert the seconds
 * and adds the milliseconds back through FractionText. Text that fails either step comes back as
 * it was.
 */
#include "plugin/utils/humanize_date.h"

#include <time.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "sdk/trace/printer.h"

namespace qn::plugin::utils {
namespace {

struct UtcTimestamp {
  std::int64_t unix_seconds = 0;
  int millis = 0;
};

// Reads `count` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  // Refusing a range past the end also protects ParseUtc: once the seconds at 17 and 18 were read,
  // the text has at least 19 characters, so its separator checks stay in bounds.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::optional<UtcTimestamp> ParseUtc(std::string_view text) {
  // 2020-03-04T05:06:07[.fffffffff]Z
  auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' || text[7] != '-' ||
      text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  size_t at = 19;
  int millis = 0;
  if (at < text.size() && text[at] == '.') {
    size_t digits = 0;
    while (at + 1 + digits < text.size() && text[at + 1 + digits] >= '0' && text[at + 1 + digits] <= '9') {
      // Digits after the third are counted but dropped, which truncates: ".123987" gives 123.
      if (digits < 3) millis = millis * 10 + (text[at + 1 + digits] - '0');
      ++digits;
    }
    if (digits == 0 || digits > 9) return std::nullopt;
    // Short fractions are scaled up to milliseconds: ".89" is read as 89 and becomes 890.
    for (size_t i = digits; i < 3; ++i) millis *= 10;
    at += 1 + digits;
  }
  if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;

  using namespace std::chrono;
  year_month_day date{std::chrono::year(*year), std::chrono::month(*month), std::chrono::day(*day)};
  // ok() refuses days the month does not have, such as 30 February. A leap second written as :60
  // is refused too.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  std::int64_t days = sys_days(date).time_since_epoch().count();
  // For 2020-03-04T05:06:07Z, 18325 days and 18367 seconds give 1583298367.
  return UtcTimestamp{days * 86400 + *hour * 3600 + *minute * 60 + *second, millis};
}

std::string FractionText(int millis) {
  // Without this return, trimming ".000" would leave a lone "."; any other value keeps a digit, as
  // 890 gives ".89".
  if (millis == 0) return "";
  std::string text = fmt::format(".{:03}", millis);
  while (text.back() == '0') text.pop_back();
  return text;
}

}  // namespace

std::string HumanizeDate(std::string_view date) {
  if (date == "1970-01-01T00:00:00.000Z") return "-";
  tzset();  // the zone of the moment, also when TZ changed since the last call
  auto parsed = ParseUtc(date);
  struct tm local {};
  time_t seconds = parsed ? static_cast<time_t>(parsed->unix_seconds) : 0;
  if (!parsed || localtime_r(&seconds, &local) == nullptr) {
    sdk::trace::Logger().Print(fmt::format("returning as usual parsing time \"{}\": not a UTC timestamp\n", date));
    return std::string(date);
  }
  // tm_gmtoff is in seconds east of UTC. The sign is taken apart first because dividing would lose
  // it for offsets under an hour: -1800 becomes -30 minutes, then "-00:30".
  long offset_minutes = local.tm_gmtoff / 60;
  char sign = offset_minutes < 0 ? '-' : '+';
  if (offset_minutes < 0) offset_minutes = -offset_minutes;
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{}{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, FractionText(parsed->millis), sign,
                     offset_minutes / 60, offset_minutes % 60);
}

}  // namespace qn::plugin::utils
