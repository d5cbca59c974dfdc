/*
 * Converts between RFC 3339 texts and a count of Unix seconds with nanoseconds and a zone offset.
 * Parse takes the text field by field through one shared position, checks the ranges, then turns
 * the local date into days and subtracts the offset; Write adds the offset back and splits the
 * result into a date and a time of day. Both directions rest on the same day arithmetic, which
 * counts years from March in eras of 400 years, so a change to one conversion has to be matched in
 * the other.
 */
#include "client/models/date_time.h"

#include <algorithm>

#include <fmt/format.h>

#include "sdk/text/failure_value.h"

namespace qn::client::models {
namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years start in March here, so a leap day is the last day of its year; January and February
  // belong to the year before.
  y -= m <= 2;
  // Rounds down for negative years: -1 gives era -1 and year 399 within it, where plain division
  // would give era 0 and a negative remainder.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468
  // is 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before the division. On an era's last day, 146096, this is 146096 -
  // 100 + 4 - 1 = 145999, which gives 399; without the last term it would give 400, outside the
  // era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// Instants before 1970 need rounding down: second -1 falls on day -1 with 86399 seconds left,
// which is 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

unsigned DaysInMonth(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads exactly `width` decimal digits at `pos`.
bool ReadDigits(std::string_view s, size_t& pos, size_t width, unsigned& out) {
  if (pos + width > s.size()) return false;
  out = 0;
  for (size_t i = 0; i < width; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<unsigned>(c - '0');
  }
  pos += width;
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

DateTime DateTime::FromUnix(std::int64_t seconds, std::int32_t nanos, std::int32_t offset_seconds) {
  DateTime t;
  t.unix_seconds_ = seconds;
  t.nanos_ = nanos;
  t.offset_seconds_ = offset_seconds;
  return t;
}

sdk::Result<DateTime> DateTime::Parse(std::string_view text) {
  if (text.empty()) return FromUnix(0);
  auto fail = [&] {
    return sdk::Fail(fmt::format("parsing time \"{}\": not an RFC 3339 date-time", sdk::text::CutValue(text)));
  };
  size_t pos = 0;
  unsigned year, month, day, hour, minute, second;
  if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
      !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
      !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second)) {
    return fail();
  }
  // The month is tested before DaysInMonth, which uses it as an array index. A second of 60 is
  // refused, so no leap second gets in.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return fail();
  }
  // Fraction: any number of digits; digits past the ninth are dropped.
  std::int32_t nanos = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (digits < 9) nanos = nanos * 10 + (text[pos] - '0');
      ++digits;
      ++pos;
    }
    if (digits == 0) return fail();
    // Scales a short fraction to nanoseconds: ".1" leaves 1 after one digit, and eight more
    // factors of ten make it 100000000.
    for (size_t i = digits; i < 9; ++i) nanos *= 10;
  }
  std::int32_t offset = 0;
  if (pos < text.size()) {
    char sign = text[pos++];
    if (sign == 'Z') {
      // UTC
    } else if (sign == '+' || sign == '-') {
      unsigned oh, om;
      if (!ReadDigits(text, pos, 2, oh) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, om) || oh > 23 ||
          om > 59) {
        return fail();
      }
      // The cast comes before the sign because the product is unsigned; -01:30 gives 90 * 60 =
      // 5400, then -5400.
      offset = static_cast<std::int32_t>((oh * 60 + om) * 60) * (sign == '-' ? -1 : 1);
    } else {
      return fail();
    }
  }
  if (pos != text.size()) return fail();
  std::int64_t local = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return FromUnix(local - offset, nanos, offset);
}

std::string DateTime::String() const {
  char buffer[kMaxWritten];
  return std::string(Write(buffer));
}

std::string_view DateTime::Write(char (&buffer)[kMaxWritten]) const {
  std::int64_t local = unix_seconds_ + offset_seconds_;
  std::int64_t days = FloorDiv(local, 86400);
  std::int64_t rest = local - days * 86400;
  Civil c = CivilFromDays(days);
  // The digit writer further down has fixed widths and would garble anything wider or negative, so
  // such values go through fmt.
  if (c.year < 0 || c.year > 9999 || nanos_ < 0 || nanos_ > 999999999 || offset_seconds_ <= -360000 ||
      offset_seconds_ >= 360000) {
    std::string zone = "Z";
    if (offset_seconds_ != 0) {
      std::int32_t minutes = (offset_seconds_ < 0 ? -offset_seconds_ : offset_seconds_) / 60;
      zone = fmt::format("{}{:02}:{:02}", offset_seconds_ < 0 ? '-' : '+', minutes / 60, minutes % 60);
    }
    auto written = fmt::format_to_n(buffer, kMaxWritten, "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}", c.year, c.month,
                                    c.day, rest / 3600, rest / 60 % 60, rest % 60, nanos_ / 1000000, zone);
    // format_to_n reports the length of the full text, which may exceed the buffer.
    return std::string_view(buffer, std::min(written.size, kMaxWritten));
  }
  // Four-digit years and zones under 100 hours, all a text can give, are
  // written digit by digit: every listed record carries a date-time.
  char* p = buffer;
  auto digits = [&p](std::int64_t value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10) p[i] = static_cast<char>('0' + value % 10);
    p += width;
  };
  digits(c.year, 4), *p++ = '-', digits(c.month, 2), *p++ = '-', digits(c.day, 2), *p++ = 'T';
  digits(rest / 3600, 2), *p++ = ':', digits(rest / 60 % 60, 2), *p++ = ':', digits(rest % 60, 2), *p++ = '.';
  digits(nanos_ / 1000000, 3);
  if (offset_seconds_ == 0) {
    *p++ = 'Z';
  } else {
    std::int32_t minutes = (offset_seconds_ < 0 ? -offset_seconds_ : offset_seconds_) / 60;
    *p++ = offset_seconds_ < 0 ? '-' : '+', digits(minutes / 60, 2), *p++ = ':', digits(minutes % 60, 2);
  }
  return std::string_view(buffer, static_cast<std::size_t>(p - buffer));
}

}  // namespace qn::client::models
