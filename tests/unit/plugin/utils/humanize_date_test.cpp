// Service timestamps shown in the machine's local time zone.
#include "plugin/utils/humanize_date.h"

#include <stdlib.h>
#include <time.h>

#include <gtest/gtest.h>

namespace qn::plugin::utils {
namespace {

// Sets TZ for the test's duration (POSIX zone strings need no zone files).
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    // Copies the old value before setenv runs, because the pointer from getenv may not outlive a
    // change of the environment.
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~LocalZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was not set at all, in which case the destructor removes the variable instead of
  // setting it to "".
  std::optional<std::string> old_;
};

// POSIX zone strings count westwards, so "CET-1" means +01:00, and "3:30" turns 05:06:07 into
// 01:36:07. Fractions are cut to milliseconds and lose trailing zeros: .890 shows as .89, and
// .0009 vanishes. The epoch itself shows as "-".
TEST(HumanizeDate, ShowsTheInstantInTheLocalZone) {
  struct {
    const char* zone;
    const char* date;
    const char* shown;
  } cases[] = {
      {"UTC0", "2020-03-04T05:06:07.000Z", "2020-03-04T05:06:07+00:00"},
      {"UTC0", "2020-03-04T05:06:07Z", "2020-03-04T05:06:07+00:00"},
      {"CET-1", "2020-03-04T05:06:07.890Z", "2020-03-04T06:06:07.89+01:00"},
      {"CET-1", "2020-12-31T23:30:00.5Z", "2021-01-01T00:30:00.5+01:00"},
      {"UTC0", "2020-03-04T05:06:07.123456789Z", "2020-03-04T05:06:07.123+00:00"},  // truncated
      {"UTC0", "2020-03-04T05:06:07.0009Z", "2020-03-04T05:06:07+00:00"},
      {"<-0330>3:30", "2020-03-04T05:06:07.1Z", "2020-03-04T01:36:07.1-03:30"},
      {"UTC0", "1970-01-01T00:00:00.000Z", "-"},
  };
  for (const auto& c : cases) {
    LocalZone zone(c.zone);
    EXPECT_EQ(HumanizeDate(c.date), c.shown) << c.zone << " " << c.date;
  }
}

// Only a real UTC instant with a capital T and Z and one to nine fraction digits is converted. An
// offset, February 30, hour 24 or a trailing blank leaves the text as it was.
TEST(HumanizeDate, ReturnsOtherTextsUnchanged) {
  LocalZone zone("UTC0");
  for (const char* text : {"", "not a date", "02/01/2020", "2020-03-04T05:06:07", "2020-03-04T05:06:07+01:00",
                           "2020-03-04T05:06:07.Z", "2020-03-04T05:06:07.1234567890Z", "2020-02-30T05:06:07Z",
                           "2020-03-04T24:00:00Z", "2020-03-04t05:06:07Z", "1970-01-01T00:00:00Z "}) {
    EXPECT_EQ(HumanizeDate(text), text);
  }
}

}  // namespace
}  // namespace qn::plugin::utils
