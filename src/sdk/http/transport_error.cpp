#include "sdk/http/transport_error.h"

namespace qn::sdk::http {

std::string TransportError::Text() const {
  // The method as a word ("Get", "Post"), the URL quoted, then the failure.
  std::string method = method_;
  for (size_t i = 1; i < method.size(); ++i) {
    if (method[i] >= 'A' && method[i] <= 'Z') method[i] = static_cast<char>(method[i] - 'A' + 'a');
  }
  return method + " \"" + url_ + "\": " + detail_;
}

bool IsTimeout(const Error& error) {
  const auto* failure = error.As<TransportError>();
  return failure != nullptr && failure->IsTimeout();
}

}  // namespace qn::sdk::http
