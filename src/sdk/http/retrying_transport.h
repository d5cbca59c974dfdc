// A transport that sends a request again when the failure was passing: a GET
// that met 429, 502, 503 or 504, a dropped connection or a time-out, and a
// request of any method whose connection could not be opened (nothing of it
// was sent). A request the server received in part or whole, other than a
// GET, is never sent twice. Between tries it waits, growing exponentially with
// jitter up to a cap, or as long as the server's Retry-After asks; one that
// asks for longer than the cap ends the tries. Each repeat is noted in the
// trace. With no retries allowed the exchange passes through untouched.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "sdk/http/transport.h"

namespace qn::sdk::http {

struct RetryPolicy {
  int max_retries = 0;                         // repeats after the first try
  std::chrono::milliseconds first_wait{1000};  // the wait before the first repeat
  std::chrono::milliseconds max_wait{30000};   // no wait is longer; a longer Retry-After ends the tries
};

class RetryingTransport final : public Transport {
 public:
  using Sleep = std::function<void(std::chrono::milliseconds)>;
  // A number in [0, 1), drawn for each wait's jitter.
  using Random = std::function<double()>;

  // `sleep` and `random` default to the real clock and a seeded generator.
  RetryingTransport(std::shared_ptr<Transport> inner, RetryPolicy policy, Sleep sleep = {}, Random random = {});
  Result<Response> RoundTrip(const Request& request) override;

 private:
  std::chrono::milliseconds Backoff(int repeat);

  std::shared_ptr<Transport> inner_;
  RetryPolicy policy_;
  Sleep sleep_;
  Random random_;
};

// The statuses that say "try again later".
bool IsRetryableStatus(int status);

// How long a reply's Retry-After asks to wait, from `now`: a number of
// seconds or an HTTP date (a date in the past asks for no wait). None when
// the header is absent or unreadable.
std::optional<std::chrono::seconds> RetryAfter(const Headers& headers, std::chrono::system_clock::time_point now);

// Whether a wait of `asked` (as long as a Retry-After may ask) is longer than
// `most`.
bool AsksLongerThan(std::chrono::seconds asked, std::chrono::milliseconds most);

}  // namespace qn::sdk::http
