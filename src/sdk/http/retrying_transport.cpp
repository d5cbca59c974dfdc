#include "sdk/http/retrying_transport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <random>
#include <thread>

#include "sdk/http/transport_error.h"
#include "sdk/i18n/translate.h"
#include "sdk/terminal/color.h"
#include "sdk/trace/printer.h"
#include "sdk/trace/sanitize.h"

namespace qn::sdk::http {
namespace {

using i18n::T;

// An IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT"), read without the locale,
// as seconds since 1970: a year as far as 9999 lies beyond what the clock's
// own time points can hold.
std::optional<std::chrono::seconds> ParseHTTPDate(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (text.size() != 29 || text[3] != ',' || text.substr(25) != " GMT") return std::nullopt;
  auto number = [&](size_t at, size_t length, int& out) {
    auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + length, out);
    return ec == std::errc() && end == text.data() + at + length;
  };
  std::tm tm{};
  int day = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (!number(5, 2, day) || !number(12, 4, year) || !number(17, 2, hour) || !number(20, 2, minute) ||
      !number(23, 2, second) || text[19] != ':' || text[22] != ':') {
    return std::nullopt;
  }
  auto month = std::find(kMonths.begin(), kMonths.end(), text.substr(8, 3));
  if (month == kMonths.end()) return std::nullopt;
  tm.tm_year = year - 1900;
  tm.tm_mon = static_cast<int>(month - kMonths.begin());
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  std::time_t seconds = timegm(&tm);
  if (seconds == -1) return std::nullopt;
  return std::chrono::seconds(seconds);
}

// Whether a failed exchange may be sent again: any request whose connection
// was never opened; a GET also after a time-out or a dropped connection.
bool MayRepeat(const Error& error, bool is_get) {
  const auto* failure = error.As<TransportError>();
  if (failure == nullptr) return false;
  if (failure->IsDial()) return true;
  if (!is_get) return false;
  switch (failure->Kind()) {
    case FailureKind::kTimeout:
    case FailureKind::kStalled:
    case FailureKind::kConnectionClosed:
      return true;
    default:
      return false;
  }
}

// Passes everything to the request's own sink and remembers that it did.
class WatchedSink final : public ReplySink {
 public:
  explicit WatchedSink(BodySink sink) : sink_(std::move(sink)) {}
  Status Begin(const Response& head) override {
    used = true;
    return sink_->Begin(head);
  }
  Status Write(std::string_view bytes) override {
    used = true;
    return sink_->Write(bytes);
  }
  Status End() override { return sink_->End(); }

  bool used = false;

 private:
  BodySink sink_;
};

std::string StatusText(const Response& response) {
  std::string text = std::to_string(response.status);
  if (!response.reason.empty()) text += " " + response.reason;
  return text;
}

}  // namespace

bool IsRetryableStatus(int status) { return status == 429 || status == 502 || status == 503 || status == 504; }

std::optional<std::chrono::seconds> RetryAfter(const Headers& headers, std::chrono::system_clock::time_point now) {
  std::optional<std::string> value = GetHeader(headers, "Retry-After");
  if (!value) return std::nullopt;
  std::string_view text = *value;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    long long seconds = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // A number too large to read asks for longer than anyone waits.
    if (ec == std::errc::result_out_of_range) return std::chrono::seconds::max();
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return std::chrono::seconds(seconds);
  }
  auto date = ParseHTTPDate(text);
  if (!date) return std::nullopt;
  // Rounded up: a date a fraction of a second away is still to be waited for.
  const auto since = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch());
  if (*date <= since) return std::chrono::seconds(0);
  return *date - since;
}

bool AsksLongerThan(std::chrono::seconds asked, std::chrono::milliseconds most) {
  // Compared in whole seconds: an asked wait in milliseconds may not fit.
  return asked > std::chrono::floor<std::chrono::seconds>(most);
}

RetryingTransport::RetryingTransport(std::shared_ptr<Transport> inner, RetryPolicy policy, Sleep sleep, Random random)
    : inner_(std::move(inner)), policy_(policy), sleep_(std::move(sleep)), random_(std::move(random)) {
  if (!sleep_) sleep_ = [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); };
  if (!random_) {
    random_ = [engine = std::minstd_rand(std::random_device{}())]() mutable {
      return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    };
  }
}

std::chrono::milliseconds RetryingTransport::Backoff(int repeat) {
  // first_wait, doubled with each repeat, capped; up to a quarter taken off
  // at random so that many clients that failed together do not return together.
  std::chrono::milliseconds wait = policy_.first_wait;
  for (int i = 1; i < repeat && wait < policy_.max_wait; ++i) wait *= 2;
  wait = std::min(wait, policy_.max_wait);
  auto jitter = std::chrono::milliseconds(static_cast<long long>(static_cast<double>(wait.count()) / 4 * random_()));
  return wait - jitter;
}

Result<Response> RetryingTransport::RoundTrip(const Request& request) {
  if (policy_.max_retries <= 0) return inner_->RoundTrip(request);
  const bool is_get = request.method == "GET";
  // Once a document's reply began to go to its sink, the exchange cannot be
  // done again without writing its bytes twice.
  Request attempt = request;
  std::shared_ptr<WatchedSink> watched;
  if (request.reply_sink) attempt.reply_sink = watched = std::make_shared<WatchedSink>(request.reply_sink);
  for (int repeat = 1;; ++repeat) {
    Result<Response> outcome = inner_->RoundTrip(attempt);
    if (repeat > policy_.max_retries || (watched && watched->used)) return outcome;

    std::chrono::milliseconds wait{0};
    std::string reason;
    if (!outcome) {
      if (!MayRepeat(outcome.error(), is_get)) return outcome;
      reason = outcome.error().Text();
      wait = Backoff(repeat);
    } else if (outcome->body_error) {
      if (!is_get || !MayRepeat(*outcome->body_error, true)) return outcome;
      reason = outcome->body_error->Text();
      wait = Backoff(repeat);
    } else {
      if (!is_get || !IsRetryableStatus(outcome->status)) return outcome;
      reason = StatusText(*outcome);
      if (auto asked = RetryAfter(outcome->headers, std::chrono::system_clock::now())) {
        // Asked to come back later than we wait: the caller gets this reply.
        if (AsksLongerThan(*asked, policy_.max_wait)) return outcome;
        wait = std::chrono::duration_cast<std::chrono::milliseconds>(*asked);
      } else {
        wait = Backoff(repeat);
      }
    }
    auto& logger = trace::Logger();
    if (dynamic_cast<trace::NullLogger*>(&logger) == nullptr) {
      logger.Printf("\n%s %s\n", terminal::HeaderColor(T("RETRY:")),
                    trace::Sanitize(T("{{.Reason}}; try {{.Try}} of {{.Tries}} in {{.Wait}} ms",
                                      {{"Reason", reason},
                                       {"Try", std::to_string(repeat + 1)},
                                       {"Tries", std::to_string(policy_.max_retries + 1)},
                                       {"Wait", std::to_string(wait.count())}})));
    }
    sleep_(wait);
  }
}

}  // namespace qn::sdk::http
