// The one place where the plugin talks HTTP to the service: it turns a path
// template and an operation's parameters into a full URL and request, adds
// the user's access token and the default headers, sends it through the
// tracing transport, renews the token once when the service answers 401,
// and hands the reply to the operation's reader.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "client/api_client/request_builder.h"
#include "client/api_client/response_reader.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/rest/client.h"
#include "sdk/rest/request.h"

namespace qn::client::api_client {

class APIClient {
 public:
  using BeforeHandler = std::function<sdk::Status(sdk::rest::Request&)>;

  // One transport is kept for the client's whole life, so consecutive
  // requests (the pages of a list) reuse one connection. Tests may pass their
  // own transport; it is still wrapped in the tracing transport.
  APIClient(sdk::plugin::PluginContext& context, std::string base_url,
            std::shared_ptr<sdk::http::Transport> transport = nullptr);

  sdk::Result<sdk::http::Response> GET(const std::string& path, const RequestBuilder& params, ResponseReader* reader);
  sdk::Result<sdk::http::Response> POST(const std::string& path, const RequestBuilder& params, ResponseReader* reader);
  sdk::Result<sdk::http::Response> PUT(const std::string& path, const RequestBuilder& params, ResponseReader* reader);
  sdk::Result<sdk::http::Response> PATCH(const std::string& path, const RequestBuilder& params,
                                         ResponseReader* reader);
  sdk::Result<sdk::http::Response> DELETE(const std::string& path, const RequestBuilder& params,
                                          ResponseReader* reader);

  // Attaches the token, sends, renews once on 401 and repeats, then lets the
  // reader (when given) judge the reply. On failure the error is returned;
  // a reply that came back stays available through LastResponse().
  sdk::Result<sdk::http::Response> SendRequest(sdk::rest::Request& request, ResponseReader* reader);

  // One exchange without token handling or reader.
  sdk::Result<sdk::http::Response> Do(sdk::rest::Request& request);

  // An absolute http(s) URL unchanged; otherwise the base URL, the cleaned
  // path, and "https://" in front when the result carries no scheme.
  std::string FullURL(const std::string& path) const;

  // The reply of the last SendRequest, also when it failed (a 401 whose
  // renewal failed, a reply the reader refused); after a success only its
  // status and headers (the caller has the body). Empty when nothing was
  // received.
  const sdk::http::Response& LastResponse() const { return last_response_; }

  sdk::rest::HeaderMap DefaultHeader;  // merged into every request; empty for the plugin's clients
  BeforeHandler Before;                // called after the token is set; none for the plugin's clients
  // The largest reply body read; a larger one fails the request. Each
  // operation sets its own before it is sent (operation::Send).
  std::size_t MaxReplyBytes = sdk::http::kMaxJSONReplyBytes;

 private:
  sdk::Result<sdk::http::Response> send(const std::string& method, const std::string& path,
                                        const RequestBuilder& params, ResponseReader* reader);
  sdk::Status setToken(const std::string& token, sdk::rest::Request& request) const;
  sdk::Result<sdk::http::Request> makeRequest(sdk::rest::Request& request) const;
  // Sends a built request; a failed exchange or a body that broke off comes
  // back as the error the user should read.
  sdk::Result<sdk::http::Response> exchange(const sdk::http::Request& request);
  sdk::http::Transport& transport();

  sdk::plugin::PluginContext& context_;
  std::string base_url_;
  std::shared_ptr<sdk::http::Transport> inner_;      // given by the caller, or made on first use
  std::shared_ptr<sdk::http::Transport> transport_;  // the tracing wrapper around inner_
  sdk::http::Response last_response_;
  int max_retries_ = 0;
};

// The path normalised: "/" for empty, a leading "/", repeated slashes
// collapsed, "." and ".." resolved, no trailing slash.
std::string CleanPath(const std::string& path);

// A failed exchange turned into what the user should read: the proxy hint
// for a connection that was never opened, InvalidSSLCert for a rejected
// certificate; anything else unchanged. `host` is the host (and port) of
// the request URL.
sdk::Error WrapNetworkErrors(const std::string& host, const sdk::Error& error);

// Base URL of the service: ZEFRACLOUD_QN_API_ENDPOINT when set and not
// empty (used verbatim), otherwise the default host of the build, then "/v1".
std::string ServiceEndpoint();

// How many times a request that met a passing failure is sent again:
// ZEFRACLOUD_QN_MAX_RETRIES when it is a whole number from 0 to 10,
// otherwise 0 (nothing is repeated).
int MaxRetries();

// `error` (a reply's failure) followed by the line saying that the service
// asked to be tried again in `asked`.
sdk::Error WithRetryAfter(const sdk::Error& error, std::chrono::seconds asked);

// The API version date: ZEFRACLOUD_QN_VERSION when set and not empty,
// otherwise "2019-12-18".
std::string APIVersionDate();

}  // namespace qn::client::api_client
