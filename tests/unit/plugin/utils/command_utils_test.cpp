// The toolbox of the service commands: flag readers, usage errors, the
// failure report, paging tokens and the JSON printer.
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "client/models/gateway.h"
#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/flag_readers.h"
#include "plugin/utils/json_output.h"
#include "plugin/utils/pagination.h"
#include "plugin/utils/usage_errors.h"
#include "sdk/cli/app.h"
#include "sdk/http/transport_error.h"
#include "sdk/terminal/color.h"
#include "sdk/terminal/terminal_ui.h"

namespace qn::plugin::utils {
namespace {

// An invocation of a command with the given flags, of which `given` were
// written on the command line (name → value).
class Flags {
 public:
  // Values go to the invocation by position, one for each declared flag, with nullopt for a flag
  // not written. The lookup uses the part of the name before the first comma, so "force, f" would
  // be given as "force". A given name that matches no declared flag is dropped without notice.
  Flags(std::vector<sdk::cli::Flag> declared, std::map<std::string, std::string> given) {
    command_.Name = "test";
    command_.Flags = std::move(declared);
    std::vector<std::optional<std::string>> values;
    for (const auto& flag : command_.Flags) {
      auto found = given.find(flag.Name.substr(0, flag.Name.find(',')));
      values.push_back(found == given.end() ? std::nullopt : std::optional(found->second));
    }
    // Built last because it takes command_ with its flags already in place; the optional allows
    // for that delay.
    invocation_.emplace(app_, command_, std::move(values), std::vector<std::string>{});
  }
  // The constructor has filled the optional by now. The reference lasts as long as this object, so
  // the tests keep it in a named variable.
  const sdk::cli::Invocation& get() const { return *invocation_; }

 private:
  sdk::cli::App app_;
  sdk::cli::Command command_;
  // Declared after app_ and command_, hence destroyed before them, as both were passed to it.
  std::optional<sdk::cli::Invocation> invocation_;
};

TEST(FlagReaders, GivenFlagsAreReadAndMissingOnesNameTheFlag) {
  // "file" and "i" are declared but not given, while "speed-mbps" and "metered" are not even
  // declared; the readers below report a missing flag in either situation.
  Flags flags({{"bgp-asn", "", false}, {"name", "", false}, {"file", "", false}, {"i", "", false},
               {"global", "", true}},
              {{"bgp-asn", "0x10"}, {"name", ""}, {"global", "true"}});
  EXPECT_EQ(GetBgpAsn(flags.get()).value(), 16);
  EXPECT_EQ(GetName(flags.get()).value(), "") << "given with an empty value still counts";
  EXPECT_TRUE(GetGlobal(flags.get()).value());

  struct Missing {
    // A copy of the error, since the result it is taken from is a temporary.
    sdk::Error error;
    const char* text;
  } cases[] = {
      {GetSpeedMbps(flags.get()).error(), "Incorrect Usage: Flag '--speed-mbps' is required."},
      {GetDirPath(flags.get()).error(), "Incorrect Usage: Flag '--output directory' is required."},
      {GetInputDirPath(flags.get()).error(), "Incorrect Usage: Flag '--Input directory' is required."},
      {GetMetered(flags.get()).error(), "Incorrect Usage: Flag '--metered' is required."},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.error.Is<errors::InvalidUsageError>());
    EXPECT_EQ(c.error.Text(), c.text);
  }
}

// A number is C notation and all of the text; the empty text is 0; anything
// else is a usage error that quotes the text as given.
TEST(FlagReaders, NumbersAreReadInCNotationAndAnythingElseIsRefused) {
  // clang-format off
  struct {
    const char* text;
    std::optional<std::int64_t> value;  // none: refused
  } cases[] = {
      {"64512", 64512},
      {"0x10", 16},
      {"0XfF", 255},
      {"010", 8},
      {"0", 0},
      {"-12", -12},
      {"+7", 7},
      {"4294967296", 4294967296},  // beyond 32 bits
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"", 0},                          // given empty: as before
      {"9223372036854775808", std::nullopt},  // beyond 64 bits
      {"1G", std::nullopt},
      {"64999x", std::nullopt},
      {"abc", std::nullopt},
      {"08", std::nullopt},  // not octal
      {"0x", std::nullopt},
      {"--5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The flag is written in each case, even with the empty text, so a refusal here can't stem
    // from a missing flag.
    Flags flags({{"speed-mbps", "", false}}, {{"speed-mbps", c.text}});
    auto value = GetSpeedMbps(flags.get());
    if (c.value) {
      ASSERT_TRUE(value) << c.text;
      EXPECT_EQ(*value, *c.value) << c.text;
    } else {
      // A bare failure would not be enough: a missing flag is an error as well, and IsMalformed
      // tells the two apart.
      ASSERT_TRUE(IsMalformed(value)) << c.text;
      EXPECT_TRUE(value.error().Is<errors::InvalidUsageError>());
      // The text is quoted untrimmed: for " 5" the message ends in a colon and two blanks before
      // the 5.
      EXPECT_EQ(value.error().Text(),
                std::string("Incorrect Usage: Flag '--speed-mbps' must be a whole number: ") + c.text);
    }
  }
}

// Letter case is not simply ignored: the words pass in lower case, in capitals or with a first
// capital, so "True" is read and "tRUE" refused. Blanks are not trimmed either.
TEST(FlagReaders, TheGlobalTextIsTrueOrFalseAndNothingElse) {
  // clang-format off
  struct {
    const char* text;
    std::optional<bool> value;  // none: refused
  } cases[] = {
      {"1", true}, {"t", true}, {"T", true}, {"TRUE", true}, {"true", true}, {"True", true},
      {"0", false}, {"f", false}, {"F", false}, {"FALSE", false}, {"false", false}, {"False", false},
      {"", false},  // given empty: false, as before
      {"ture", std::nullopt}, {"yes", std::nullopt}, {"tRUE", std::nullopt}, {" true", std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases) {
    Flags flags({{"global", "", false}}, {{"global", c.text}});
    auto value = GetGlobalValue(flags.get());
    if (c.value) {
      ASSERT_TRUE(value) << c.text;
      EXPECT_EQ(*value, *c.value) << c.text;
    } else {
      ASSERT_TRUE(IsMalformed(value)) << c.text;
      EXPECT_EQ(value.error().Text(), std::string("Incorrect Usage: Flag '--global' must be true or false: ") + c.text);
    }
  }
  Flags absent({{"global", "", false}}, {});
  EXPECT_FALSE(IsMalformed(GetGlobalValue(absent.get()))) << "a flag not given is missing, not malformed";
}

TEST(UsageErrors, NameTheFlagsInTheOrderGiven) {
  EXPECT_EQ(sdk::Error(NewAtLeastOneFlagsError("name", "status")).Text(),
            "Incorrect Usage: One of these flags is required: '--name', '--status'");
  // Further names go in a list after the two required arguments and continue the same enumeration.
  EXPECT_EQ(sdk::Error(NewAtLeastOneFlagsError("a", "b", {"c"})).Text(),
            "Incorrect Usage: One of these flags is required: '--a', '--b', '--c'");
  EXPECT_EQ(sdk::Error(NewMissingMultipleFlagsError({"bgp-asn", "type"})).Text(),
            "Incorrect Usage: Options '--bgp-asn', '--type' are missing.");
}

// The kind of a transport error decides, not its words: three kinds give the fixed sentence, while
// a closed connection whose text is "timed out" keeps its own text.
TEST(FailGotError, ReportsTheTextAndTellsATimeOutByItsKind) {
  using sdk::http::FailureKind;
  using sdk::http::TransportError;
  // The output is compared as plain text below, so "FAILED" must carry no colour codes.
  sdk::terminal::SetColorsDisabled(true);
  const std::string sentence = "Timed out trying to connect to Zefra Cloud QN services.";
  struct {
    sdk::Error error;
    std::string shown;
  } cases[] = {
      {TransportError(FailureKind::kTimeout, "GET", "https://x", "Operation timed out"), sentence},
      {TransportError(FailureKind::kConnectTimeout, "GET", "https://x", "Connection timed out"), sentence},
      {TransportError(FailureKind::kStalled, "GET", "https://x", "Operation too slow"), sentence},
      {TransportError(FailureKind::kConnectionClosed, "GET", "https://x", "timed out"), "Get \"https://x\": timed out"},
      // A text alone is no time-out, whatever it says.
      {sdk::Error("context deadline exceeded"), "context deadline exceeded"},
      {sdk::Error("Trace ID: \n"), "Trace ID: \n"},
  };
  for (const auto& c : cases) {
    std::istringstream in;
    std::ostringstream out, err;
    sdk::terminal::TerminalUI ui(in, out, err);
    sdk::Error exit = FailGotError(c.error, ui);
    // An ASSERT, because As() is dereferenced on the next line.
    ASSERT_TRUE(exit.Is<sdk::cli::ExitError>());
    EXPECT_EQ(exit.As<sdk::cli::ExitError>()->status(), 1);
    // The text is passed on untrimmed and followed by a line break and a blank line, so "Trace ID:
    // \n" ends in three line breaks.
    EXPECT_EQ(out.str(), "FAILED\n" + c.shown + "\n\n");
    EXPECT_EQ(err.str(), "");
  }
}

TEST(ReadAllPages, StopsAtARepeatedStartAfterTheLastAllowedPageOrAtTheSizeLimit) {
  using client::models::GatewayPage;
  using Page = client::operation::PayloadResult<GatewayPage>;
  // One default record and a link to the next page. The size of the reply is merely stated in
  // BodyBytes, so a page can count as 100 MiB without that memory being used.
  auto page_linking_to = [](const std::string& start, std::size_t bytes) {
    Page page;
    page.Payload.Items.emplace(1);
    page.Payload.Next.emplace();
    page.Payload.Next->Href = "https://x/v1/gateways?start=" + start;
    page.BodyBytes = bytes;
    return page;
  };
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  struct {
    const char* name;
    std::function<std::string(int)> next_start;  // of the page fetched as number n
    std::size_t page_bytes;
    // Checks that reading stops neither early nor late. "back to the first" links to 1, 2, 3 and 1
    // again, so the fourth fetch reveals the repeat; "to itself" needs two. With 100 MiB a page
    // the total passes 256 MiB at the third. In the last case the first page and its record come
    // to exactly the limit, which is still allowed, so the second page fails.
    size_t fetches;
    std::string error;
  } cases[] = {
      {"endless", [](int n) { return std::to_string(n + 1); }, 1, kMaxPages, TooManyPagesError().Text()},
      {"back to the first", [](int n) { return n < 3 ? std::to_string(n + 1) : "1"; }, 1, 4,
       RepeatedPageError().Text()},
      {"to itself", [](int) { return std::string("same"); }, 1, 2, RepeatedPageError().Text()},
      {"endless pages of 100 MiB", [](int n) { return std::to_string(n + 1); }, 100 * kMiB, 3,
       ListTooLargeError(kMaxListBytes).Text()},
      {"endless pages of 256 MiB with their record, the first within the limit",
       [](int n) { return std::to_string(n + 1); }, kMaxListBytes - sizeof(client::models::Gateway), 2,
       ListTooLargeError(kMaxListBytes).Text()},
  };
  for (const auto& c : cases) {
    size_t fetches = 0;
    // Ignores the start it is asked for: the reply depends on the number of fetches so far,
    // counted from 0.
    auto fetch = [&](const std::string&) -> sdk::Result<Page> {
      return page_linking_to(c.next_start(static_cast<int>(fetches++)), c.page_bytes);
    };
    // No limit is passed, so the default applies; the size cases expect it to be kMaxListBytes.
    auto items = ReadAllPages(&GatewayPage::Items, fetch);
    ASSERT_FALSE(items) << c.name;
    EXPECT_EQ(items.error().Text(), c.error) << c.name;
    EXPECT_EQ(fetches, c.fetches) << c.name;
  }
  // The records count as well as the replies: small replies of many records
  // reach the limit too.
  size_t fetches = 0;
  auto small_pages = [&](const std::string&) -> sdk::Result<Page> {
    Page page = page_linking_to(std::to_string(++fetches), 1);
    page.Payload.Items.emplace(100);
    return page;
  };
  // Room for 250 records at 100 a page: two pages hold 200 records and 2 bytes, the third brings
  // 300 and goes over, hence three fetches.
  auto items = ReadAllPages(&GatewayPage::Items, small_pages, 250 * sizeof(client::models::Gateway));
  ASSERT_FALSE(items);
  EXPECT_EQ(items.error().Text(), ListTooLargeError(250 * sizeof(client::models::Gateway)).Text());
  EXPECT_EQ(fetches, 3u);
  // The cases above compare against these same functions, so the wording and the numbers are
  // pinned here as literals.
  EXPECT_EQ(TooManyPagesError().Text(), "The list has more than 10000 pages; it was stopped.");
  EXPECT_EQ(ListTooLargeError(kMaxListBytes).Text(), "The list is larger than 256 MiB; it was stopped.");
}

// The first "start" wins and is decoded as a query value: "a%2Bb+c" becomes "a+b c". A "start"
// behind the # belongs to the fragment and does not count. An absent link, one without a start and
// one that does not parse all give the same empty token.
TEST(GetNext, TakesTheStartParameterOfTheNextLink) {
  using client::models::PageLink;
  // clang-format off
  struct {
    std::optional<PageLink> next;
    const char* token;
  } cases[] = {
      {std::nullopt, ""},
      {PageLink{.Href = "https://h/v1/gateways?limit=50&start=abc"}, "abc"},
      {PageLink{.Href = "https://h/v1/gateways?limit=50"}, ""},
      {PageLink{.Href = "https://h/v1/gateways?start=a%2Bb+c&start=second"}, "a+b c"},
      {PageLink{.Href = "https://h/v1/gateways?start=&limit=1"}, ""},
      {PageLink{.Href = "https://h/v1/gateways#frag?start=x"}, ""},
      {PageLink{.Href = "https://h/v1/gate\x01ways?start=x"}, ""},  // does not parse
      {PageLink{.Href = "https://h:port/v1?start=x"}, ""},           // does not parse
      {PageLink{}, ""},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(GetNext(c.next), c.token) << (c.next ? c.next->Href : "absent");
}

TEST(WriteJSON, IndentsByFourBlanksWithoutALineBreakAfter) {
  std::istringstream in;
  std::ostringstream out, err;
  sdk::terminal::TerminalUI ui(in, out, err);

  // A list that is present but empty is written as "[]", an absent one as "null"; the two must
  // stay distinct.
  WriteJSON(std::vector<client::models::Gateway>{}, ui);
  EXPECT_EQ(out.str(), "[]");

  // Empties the stream, or the next comparison would also see the text written before.
  out.str("");
  WriteJSON(std::optional<std::vector<client::models::Gateway>>{}, ui);
  EXPECT_EQ(out.str(), "null");

  out.str("");
  client::models::Gateway gateway;
  gateway.ID = "gw<1>";
  gateway.ResourceGroup = client::models::GatewayResourceGroup{.ID = "rg"};
  WriteJSON(std::vector{gateway}, ui);
  EXPECT_EQ(out.str(),
            "[\n"
            "    {\n"
            "        \"created_at\": \"0001-01-01T00:00:00.000Z\",\n"
            "        \"global\": false,\n"
            "        \"id\": \"gw\\u003c1\\u003e\",\n"
            "        \"metered\": false,\n"
            "        \"resource_group\": {\n"
            "            \"id\": \"rg\"\n"
            "        }\n"
            "    }\n"
            "]");
}

TEST(JSONFormat, IsJSONInAnyLetterCaseOnly) {
  EXPECT_TRUE(IsJSONFormat("json"));
  EXPECT_TRUE(IsJSONFormat("JSON"));
  EXPECT_TRUE(IsJSONFormat("jSoN"));
  // The whole text must match: a trailing blank or an extra letter, as in "jsonl", is refused.
  for (const char* other : {"", "yaml", "table", "json ", "jsonl"}) EXPECT_FALSE(IsJSONFormat(other)) << other;
}

}  // namespace
}  // namespace qn::plugin::utils
