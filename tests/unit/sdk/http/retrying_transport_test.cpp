/*
 * Checks when a failed exchange is sent again and how long the transport waits before it. A
 * ScriptedTransport plays prepared replies and failures and keeps the requests it was given, while
 * the wait and the jitter are handed in as functions, so the backoff is recorded instead of slept
 * and the draws are fixed. The decision depends on the method, the kind of failure, the
 * Retry-After header and whether part of the reply has already reached the caller's sink.
 * RetryAfter is also tested by itself against a fixed time.
 */
#include "sdk/http/retrying_transport.h"

#include <gtest/gtest.h>

#include "sdk/http/transport_error.h"
#include "support/scripted_transport.h"

namespace qn::sdk::http {
namespace {

using qn::testing::ScriptedTransport;
using std::chrono::milliseconds;

// Only the kind varies between the cases, so it alone decides whether a failure is worth another
// try.
Result<Response> TransportFailure(FailureKind kind) {
  return Fail(TransportError(kind, "GET", "https://service.test/v1/gateways", "it failed"));
}

struct RetryOutcome {
  // Counts the first try as well as the repeats, so three allowed retries give at most 4.
  size_t sent = 0;
  std::vector<milliseconds> waits;
  int status = 0;  // 0: the exchange failed
};

// Runs `method` through three allowed retries over the scripted outcomes;
// the jitter draws 0, so the waits are the plain backoff.
RetryOutcome SendWithRetries(const std::string& method, std::vector<Result<Response>> outcomes, Request request = {}) {
  auto scripted = std::make_shared<ScriptedTransport>(std::move(outcomes));
  RetryOutcome outcome;
  // The wait callback writes into outcome by reference, so outcome has to be declared before the
  // transport and outlive it.
  RetryingTransport transport(
      scripted, RetryPolicy{.max_retries = 3}, [&](milliseconds wait) { outcome.waits.push_back(wait); },
      [] { return 0.0; });
  request.method = method;
  auto result = transport.RoundTrip(request);
  outcome.sent = scripted->requests.size();
  outcome.status = result ? result->status : 0;
  return outcome;
}

// A GET can be repeated after a passing failure because asking twice does no harm. A POST is
// repeated only when the connection was refused, since then the server cannot have acted on it;
// after a 503 or a time-out that is not certain.
TEST(RetryingTransport, RepeatsWhatFailedInPassingOnly) {
  const auto ok = ScriptedTransport::Reply(200, "{}");
  const auto busy = ScriptedTransport::Reply(503, "");
  struct Case {
    const char* name;
    std::string method;
    std::vector<Result<Response>> outcomes;
    // A list shorter than the number of tries goes on with its last outcome: {busy} alone is sent
    // 1 + 3 = 4 times and ends with 503.
    size_t sent;
    int status;
  } cases[] = {
      {"a GET after 503 and a time-out", "GET", {busy, TransportFailure(FailureKind::kTimeout), ok}, 3, 200},
      {"a GET after a dropped connection", "GET", {TransportFailure(FailureKind::kConnectionClosed), ok}, 2, 200},
      {"a GET gives up after its retries", "GET", {busy}, 4, 503},
      {"a GET is not repeated after a 500", "GET", {ScriptedTransport::Reply(500, ""), ok}, 1, 500},
      {"a GET is not repeated after a refused certificate",
       "GET",
       {TransportFailure(FailureKind::kUnknownAuthority), ok},
       1,
       0},
      {"a POST that was sent is never repeated", "POST", {busy, ok}, 1, 503},
      {"nor after a time-out", "POST", {TransportFailure(FailureKind::kTimeout), ok}, 1, 0},
      {"a POST whose connection was refused is",
       "POST",
       {TransportFailure(FailureKind::kConnectionRefused), ok},
       2,
       200},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    RetryOutcome outcome = SendWithRetries(c.method, c.outcomes);
    EXPECT_EQ(outcome.sent, c.sent);
    EXPECT_EQ(outcome.status, c.status);
  }
}

TEST(RetryingTransport, WaitsGrowUpToTheCapAndFollowRetryAfter) {
  const auto busy = ScriptedTransport::Reply(503, "");
  auto scripted = std::make_shared<ScriptedTransport>(std::vector<Result<Response>>{busy});
  std::vector<milliseconds> waits;
  RetryingTransport transport(
      scripted, RetryPolicy{.max_retries = 7}, [&](milliseconds wait) { waits.push_back(wait); }, [] { return 0.0; });
  (void)transport.RoundTrip(Request{});
  // The wait starts at 1000 ms and doubles; after 16000 the next step would be 32000, which the
  // cap cuts to 30000, and it stays there.
  EXPECT_EQ(waits,
            (std::vector<milliseconds>{milliseconds(1000), milliseconds(2000), milliseconds(4000), milliseconds(8000),
                                       milliseconds(16000), milliseconds(30000), milliseconds(30000)}));

  // The jitter takes up to a quarter off.
  std::vector<milliseconds> jittered;
  RetryingTransport shaken(
      scripted, RetryPolicy{.max_retries = 1}, [&](milliseconds wait) { jittered.push_back(wait); },
      [] { return 0.999; });
  (void)shaken.RoundTrip(Request{});
  // Stops the test if no wait was recorded, because the next lines read element 0.
  ASSERT_EQ(jittered.size(), 1u);
  EXPECT_GT(jittered[0], milliseconds(750));
  EXPECT_LT(jittered[0], milliseconds(1000));

  // A Retry-After within the cap is the wait; one beyond it ends the tries.
  auto asked = SendWithRetries(
      "GET", {ScriptedTransport::Reply(503, "", {{"Retry-After", "3"}}), ScriptedTransport::Reply(200, "")});
  // The 3 seconds asked for replace the first backoff of 1000 ms; they are not added to it.
  EXPECT_EQ(asked.waits, std::vector<milliseconds>{milliseconds(3000)});
  EXPECT_EQ(asked.status, 200);
  // Also one too long to count in milliseconds, or a date far ahead.
  for (const char* value : {"31", "11999999999999999", "99999999999999999999", "Fri, 31 Dec 9999 23:59:59 GMT"}) {
    SCOPED_TRACE(value);
    auto too_long = SendWithRetries("GET", {ScriptedTransport::Reply(429, "", {{"Retry-After", value}})});
    // Even 31 seconds is past the 30 second cap, so the 429 goes back to the caller after one try
    // instead of being retried too early.
    EXPECT_EQ(too_long.sent, 1u);
    EXPECT_EQ(too_long.status, 429);
  }
}

TEST(RetryingTransport, ADocumentPartlyWrittenIsNotFetchedAgain) {
  // The fake writes part of a reply to the sink, then the connection drops.
  class HalfDocument : public Transport {
   public:
    Result<Response> RoundTrip(const Request& request) override {
      ++sent;
      (void)request.reply_sink->Begin(ScriptedTransport::Reply(200, ""));
      (void)request.reply_sink->Write("%PDF-");
      // A dropped connection is a failure that a GET is normally repeated after, so only the bytes
      // already in the sink can prevent the second try here.
      return TransportFailure(FailureKind::kConnectionClosed);
    }
    int sent = 0;
  };
  auto half = std::make_shared<HalfDocument>();
  class Collecting : public ReplySink {
   public:
    Status Begin(const Response&) override { return {}; }
    Status Write(std::string_view bytes) override {
      written += bytes;
      return {};
    }
    Status End() override { return {}; }
    std::string written;
  };
  auto sink = std::make_shared<Collecting>();
  RetryingTransport transport(half, RetryPolicy{.max_retries = 3}, [](milliseconds) {});
  Request request;
  request.reply_sink = sink;
  EXPECT_FALSE(transport.RoundTrip(request));
  EXPECT_EQ(half->sent, 1);
  // A second fetch would append to the same sink and leave "%PDF-%PDF-", a corrupt document.
  EXPECT_EQ(sink->written, "%PDF-");
}

TEST(RetryAfter, SecondsOrAnHTTPDate) {
  const auto now = std::chrono::system_clock::from_time_t(784111777);  // Sun, 06 Nov 1994 08:49:37 GMT
  struct Case {
    const char* value;
    // Zero means try again at once, while nullopt means the header gave no usable wait. A date
    // gives its distance from now, as 08:50:07 less 08:49:37 is 30 seconds, and a past date gives
    // zero rather than a negative wait.
    std::optional<std::chrono::seconds> wait;
  } const cases[] = {
      {"120", std::chrono::seconds(120)},
      {" 0 ", std::chrono::seconds(0)},
      {"Sun, 06 Nov 1994 08:50:07 GMT", std::chrono::seconds(30)},
      {"Sun, 06 Nov 1994 08:00:00 GMT", std::chrono::seconds(0)},  // already past
      {"Fri, 31 Dec 9999 23:59:59 GMT", std::chrono::seconds(253402300799 - 784111777)},
      {"-5", std::nullopt},
      {"1.5", std::nullopt},
      {"Sun, 06 Nov 1994 08:50:07 CET", std::nullopt},
      {"soon", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RetryAfter({{"Retry-After", c.value}}, now), c.wait);
  }
  EXPECT_EQ(RetryAfter({}, now), std::nullopt);
}

}  // namespace
}  // namespace qn::sdk::http
