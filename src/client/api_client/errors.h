// The failures the API client reports in a form of their own: a reply that
// no reader recognised, and a server certificate that was rejected.
#pragma once

#include <string>

#include "sdk/error.h"

namespace qn::client::api_client {

// A reply with a status the reader does not expect and no service error body.
class ServerError : public sdk::ErrorRecord {
 public:
  ServerError(int status_code, std::string message) : StatusCode(status_code), Message(std::move(message)) {}
  std::string Text() const override;

  int StatusCode;
  std::string Message;  // the whole reply body as received
};

// The server's certificate was rejected, or the HTTPS proxy's (`Proxy`).
// `URL` is the host contacted (with its port when the URL names one; the
// proxy's host and port); `Reason` may be empty.
class InvalidSSLCert : public sdk::ErrorRecord {
 public:
  InvalidSSLCert(std::string url, std::string reason, bool proxy = false)
      : URL(std::move(url)), Reason(std::move(reason)), Proxy(proxy) {}
  std::string Text() const override;

  std::string URL;
  std::string Reason;
  bool Proxy = false;
};

// No connection could be opened: the text is the proxy hint and the
// failure's own text.
class DialError : public sdk::TextError {
 public:
  using TextError::TextError;
};

// A reply's failure after the service asked to be tried again later than the
// client waits between retries: its text is the reply's, then the line
// saying when.
class RetryLaterError : public sdk::ErrorRecord {
 public:
  RetryLaterError(sdk::Error reply, std::string note) : Reply(std::move(reply)), Note(std::move(note)) {}
  std::string Text() const override;

  sdk::Error Reply;  // the failure the reader made of the reply
  std::string Note;
};

}  // namespace qn::client::api_client
