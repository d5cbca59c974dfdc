/*
 * Checks how DateTime turns text into an instant plus a zone offset and back. Parse returns a
 * result that holds either the value or an error, so each test looks at it before use. String
 * writes the local time of the stored offset, while UnixSeconds gives the instant itself. FromUnix
 * skips the parser and so reaches years and offsets that Parse is not asked to read here.
 */
#include "client/models/date_time.h"

#include <gtest/gtest.h>

namespace qn::client::models {
namespace {

TEST(DateTime, ReadsTheTextFormsAndWritesThreeFractionDigits) {
  // Digits past the third are cut, not rounded: .9999999999999 becomes .999 and the second stays
  // 05. An offset of -00:00 is written as Z.
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"2020-01-02T03:04:05Z", "2020-01-02T03:04:05.000Z"},
      {"2020-01-02T03:04:05.123456Z", "2020-01-02T03:04:05.123Z"},
      {"2020-01-02T03:04:05.1+02:00", "2020-01-02T03:04:05.100+02:00"},
      {"2020-01-02T03:04:05", "2020-01-02T03:04:05.000Z"},  // no zone: UTC
      {"2020-01-02T03:04:05.9999999999999-00:00", "2020-01-02T03:04:05.999Z"},
      {"2020-02-29T23:59:59.5-23:59", "2020-02-29T23:59:59.500-23:59"},
      {"0000-01-01T00:00:00+01:00", "0000-01-01T00:00:00.000+01:00"},
      {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59.000Z"},
      {"", "1970-01-01T00:00:00.000Z"},
  };
  for (const auto& c : cases) {
    auto t = DateTime::Parse(c.text);
    ASSERT_TRUE(t.has_value()) << c.text << ": " << t.error().Text();
    EXPECT_EQ(t->String(), c.want) << c.text;
  }
}

TEST(DateTime, WritesInstantsBeyondTheTextForms) {
  // The offset of -19800 s is -05:30, so midnight shows as 18:30 on the day before; 7000000 ns is
  // .007.
  EXPECT_EQ(DateTime::FromUnix(0, 7000000, -19800).String(), "1969-12-31T18:30:00.007-05:30");
  EXPECT_EQ(DateTime::FromUnix(253402300800).String(), "10000-01-01T00:00:00.000Z");
  // One day before 0000-01-01 falls in year -1, whose sign counts towards the four-character
  // width.
  EXPECT_EQ(DateTime::FromUnix(-62167219200 - 86400).String(), "-001-12-31T00:00:00.000Z");
  // 100 hours are 4 days and 4 hours, hence January 5th at 04:00.
  EXPECT_EQ(DateTime::FromUnix(0, 0, 100 * 3600).String(), "1970-01-05T04:00:00.000+100:00");
}

TEST(DateTime, KeepsTheInstantAndTheOffset) {
  auto t = DateTime::Parse("2020-01-02T03:04:05.25+02:00");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->UnixSeconds(), 1577934245 - 7200);  // 2020-01-02T03:04:05Z less two hours
  EXPECT_EQ(t->Nanos(), 250000000);
  EXPECT_EQ(t->OffsetSeconds(), 7200);
}

TEST(DateTime, EmptyValueIsYearOne) {
  DateTime empty;
  EXPECT_TRUE(empty.IsZero());
  EXPECT_EQ(empty.String(), "0001-01-01T00:00:00.000Z");
  // Empty text reads as the 1970 epoch, which is a different value from a default DateTime.
  EXPECT_FALSE(DateTime::Parse("")->IsZero());
}

TEST(DateTime, RejectsOtherTexts) {
  for (const char* text : {"02/01/2020", "2020-01-02", "2020-01-02 03:04:05Z", "2020-01-02T03:04Z",
                           "2020-02-30T00:00:00Z", "2021-02-29T00:00:00Z", "2020-01-02T24:00:00Z",
                           "2020-01-02T03:60:00Z", "2020-01-02T03:04:60Z", "2020-13-02T03:04:05Z",
                           "2020-01-02T03:04:05.Z", "2020-01-02T03:04:05+0200", "2020-01-02T03:04:05+24:00",
                           "2020-01-02T03:04:05z", "2020-01-02T03:04:05Zjunk", "+2020-01-02T03:04:05Z"}) {
    auto t = DateTime::Parse(text);
    ASSERT_FALSE(t.has_value()) << text;
    EXPECT_EQ(t.error().Text(), std::string("parsing time \"") + text + "\": not an RFC 3339 date-time");
  }
}

}  // namespace
}  // namespace qn::client::models
