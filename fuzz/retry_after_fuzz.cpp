// Reads an arbitrary Retry-After value at an arbitrary moment, then lets a
// retrying transport meet it on a busy reply. Besides crashes and overflows
// it checks that no wait is negative and that the transport never sleeps
// longer than its cap: a wait within the cap is the one asked for, a longer
// one ends the tries.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sdk/http/retrying_transport.h"

namespace {

using namespace qn::sdk;
using namespace qn::sdk::http;
using std::chrono::milliseconds;
using std::chrono::seconds;

[[noreturn]] void Die(const char* what, const std::string& value) {
  std::fprintf(stderr, "%s\nRetry-After: %s\n", what, value.c_str());
  std::abort();
}

// Busy once with the given Retry-After, then fine.
class BusyOnce final : public Transport {
 public:
  explicit BusyOnce(std::string retry_after) : retry_after_(std::move(retry_after)) {}
  Result<Response> RoundTrip(const Request&) override {
    Response response;
    response.status = sent_++ == 0 ? 503 : 200;
    if (response.status == 503) response.headers.push_back({"Retry-After", retry_after_});
    return response;
  }
  int sent_ = 0;

 private:
  std::string retry_after_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // Any moment from 1970 to about 2190, to the nanosecond.
  const auto now = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::nanoseconds(input.ConsumeIntegralInRange<std::int64_t>(0, std::int64_t{7} << 60))));
  const milliseconds cap(input.ConsumeIntegralInRange<std::int64_t>(0, 1 << 20));
  const std::string value = input.ConsumeRemainingBytesAsString();

  const auto asked = RetryAfter({{"Retry-After", value}}, now);
  if (asked && *asked < seconds(0)) Die("a negative wait", value);

  std::vector<milliseconds> waits;
  auto busy = std::make_shared<BusyOnce>(value);
  RetryingTransport transport(
      busy, RetryPolicy{.max_retries = 1, .first_wait = milliseconds(10), .max_wait = cap},
      [&](milliseconds wait) { waits.push_back(wait); }, [] { return 0.5; });
  auto outcome = transport.RoundTrip(Request{});
  if (!outcome) Die("the exchange failed", value);
  for (milliseconds wait : waits) {
    if (wait < milliseconds(0) || wait > cap) Die("a wait beyond the cap", value);
  }
  // What the transport made of the value at its own moment may differ from
  // ours only for a date; a number is read the same whenever.
  const bool number = !value.empty() && value.find_first_not_of(" \t0123456789") == std::string::npos;
  if (number && asked) {
    const bool within = *asked <= std::chrono::floor<seconds>(cap);
    if (within != (busy->sent_ == 2)) Die("the cap was not kept to", value);
    if (within && waits != std::vector<milliseconds>{std::chrono::duration_cast<milliseconds>(*asked)}) {
      Die("the wait is not the one asked for", value);
    }
  }
  return 0;
}
