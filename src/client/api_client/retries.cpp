// How often the client tries a request again after a passing failure
// (ZEFRACLOUD_QN_MAX_RETRIES), and what it tells the user when the service
// asked to be tried again later than the client waits.
#include <charconv>
#include <cstdlib>
#include <string>

#include "client/api_client/api_client.h"
#include "client/api_client/errors.h"
#include "client/api_client/messages.h"

namespace qn::client::api_client {
std::string RetryLaterError::Text() const {
  std::string text = Reply.Text();
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text + Note;
}

int MaxRetries() {
  // Anything but a whole number from 0 to 10 is ignored, as an unreadable
  // time limit is.
  const char* value = std::getenv("ZEFRACLOUD_QN_MAX_RETRIES");
  if (value == nullptr) return 0;
  std::string_view text = value;
  int retries = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), retries);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || retries < 0 || retries > 10) return 0;
  return retries;
}

sdk::Error WithRetryAfter(const sdk::Error& error, std::chrono::seconds asked) {
  return RetryLaterError(error, T("The service asked to be tried again in {{.Seconds}} seconds.",
                                  {{"Seconds", std::to_string(asked.count())}}));
}

}  // namespace qn::client::api_client
