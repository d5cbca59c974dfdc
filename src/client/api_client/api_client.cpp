/*
 * Every verb call runs through send, which fills in the path and parameters, and then SendRequest,
 * which sets the token, has makeRequest build the final bytes and headers, and passes them to
 * exchange. A 401 leads to one token renewal and one repeat before the reader sees the reply. Do
 * takes the short way, makeRequest and exchange alone. The transport chain is made on the first
 * exchange and kept, and each SendRequest overwrites last_response_, so calls on one client share
 * state without a lock.
 */
#include "client/api_client/api_client.h"

#include <chrono>
#include <vector>

#include "client/api_client/messages.h"
#include "plugin_version.h"
#include "sdk/auth/errors.h"
#include "sdk/config/env.h"
#include "sdk/http/curl_transport.h"
#include "sdk/http/retrying_transport.h"
#include "sdk/http/trace_logging_transport.h"
#include "sdk/http/transport_error.h"

namespace qn::client::api_client {
namespace {

constexpr std::string_view kPluginName = "qn-cli";
constexpr std::string_view kPluginVersion = kPluginVersionText;

// The lower-case name of the system the executable was built for.
constexpr std::string_view TargetOS() {
#if defined(_WIN32)
  return "windows";
#elif defined(__APPLE__)
  return "darwin";
#else
  return "linux";
#endif
}

bool HasScheme(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// The host of `url`, with its port when the URL names one.
std::string HostOf(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  return authority;
}

std::string LoginExpiredText(const sdk::plugin::PluginContext& context) {
  return T("\nYour login state has expired. Use '{{.Command}}' to log in again, then try again.\n",
           {{"Command", context.CLIName() + " login"}});
}

std::string RefreshFailedText(const sdk::Error& error) {
  return T("\nAuthentication failed. Unable to refresh auth token: {{.Error}}. Try again later.\n",
           {{"Error", error.Text()}});
}

std::string ToLanguageTag(std::string text) {
  for (char& c : text)
    if (c == '_') c = '-';
  return text;
}

}  // namespace

// "/a//b/../c/" gives "/a/c": empty segments are skipped, ".." drops "b", and a ".." with nothing
// left to drop is ignored, so the result never climbs above the root.
std::string CleanPath(const std::string& path) {
  if (path.empty()) return "/";
  std::vector<std::string> segments;
  size_t start = 0;
  // After a trailing slash start equals path.size(); substr still accepts that and returns an
  // empty segment, which is skipped.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(std::move(segment));
    }
    // Without this break, npos + 1 would wrap to 0 and the loop would start over for ever.
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  for (const auto& segment : segments) out += "/" + segment;
  return out.empty() ? "/" : out;
}

// The retry count is read from the environment once, here; a later change of the variable does not
// reach this client.
APIClient::APIClient(sdk::plugin::PluginContext& context, std::string base_url,
                     std::shared_ptr<sdk::http::Transport> transport)
    : context_(context), base_url_(std::move(base_url)), inner_(std::move(transport)), max_retries_(MaxRetries()) {}

std::string APIClient::FullURL(const std::string& path) const {
  if (HasScheme(path)) return path;
  std::string url = base_url_ + CleanPath(path);
  return HasScheme(url) ? url : "https://" + url;
}

sdk::Result<sdk::http::Response> APIClient::GET(const std::string& path, const RequestBuilder& params,
                                                ResponseReader* reader) {
  return send("GET", path, params, reader);
}
sdk::Result<sdk::http::Response> APIClient::POST(const std::string& path, const RequestBuilder& params,
                                                 ResponseReader* reader) {
  return send("POST", path, params, reader);
}
sdk::Result<sdk::http::Response> APIClient::PUT(const std::string& path, const RequestBuilder& params,
                                                ResponseReader* reader) {
  return send("PUT", path, params, reader);
}
sdk::Result<sdk::http::Response> APIClient::PATCH(const std::string& path, const RequestBuilder& params,
                                                  ResponseReader* reader) {
  return send("PATCH", path, params, reader);
}
sdk::Result<sdk::http::Response> APIClient::DELETE(const std::string& path, const RequestBuilder& params,
                                                   ResponseReader* reader) {
  return send("DELETE", path, params, reader);
}

sdk::Result<sdk::http::Response> APIClient::send(const std::string& method, const std::string& path,
                                                 const RequestBuilder& params, ResponseReader* reader) {
  // Cleared here as well as in SendRequest, because a failure in PopulateRequest returns before
  // SendRequest runs and would otherwise leave the previous call's reply in LastResponse().
  last_response_ = {};
  // FullURL comes first, so CleanPath works on the template with its {name} placeholders, not on
  // the values put in for them.
  std::string url = params.PopulatePath(FullURL(path));
  sdk::rest::Request request(method, url);
  if (auto populated = params.PopulateRequest(request); !populated) return sdk::Fail(populated.error());
  return SendRequest(request, reader);
}

// An empty token fails as an expired login before anything is sent. Any other goes into the header
// as given, with no scheme word added.
sdk::Status APIClient::setToken(const std::string& token, sdk::rest::Request& request) const {
  if (token.empty()) return sdk::Fail(LoginExpiredText(context_));
  request.Set("Authorization", token);
  return {};
}

sdk::Result<sdk::http::Response> APIClient::SendRequest(sdk::rest::Request& request, ResponseReader* reader) {
  last_response_ = {};
  if (auto set = setToken(context_.IAMToken(), request); !set) return sdk::Fail(set.error());
  // The hook runs before the request is built, so its changes are part of what is sent; its
  // failure ends the call with nothing sent.
  if (Before) {
    if (auto before = Before(request); !before) return sdk::Fail(before.error());
  }

  // The request is built once and kept: a repeat after renewal sends the
  // same bytes again (a stream body can be read only once).
  sdk::Result<sdk::http::Request> built = makeRequest(request);
  if (!built) return sdk::Fail(built.error());
  sdk::Result<sdk::http::Response> response = exchange(*built);
  if (!response) return response;

  // This is an if and not a loop: a second 401, after the renewal, goes to the reader like any
  // other status.
  if (response->status == 401) {
    sdk::Result<std::string> renewed = context_.RefreshIAMToken();
    if (!renewed) {
      last_response_ = std::move(*response);
      if (renewed.error().Is<sdk::auth::InvalidTokenError>()) return sdk::Fail(LoginExpiredText(context_));
      // A time-out stays recognisable as one, whichever service it was.
      if (sdk::http::IsTimeout(renewed.error())) return sdk::Fail(renewed.error());
      return sdk::Fail(RefreshFailedText(renewed.error()));
    }
    if (auto set = setToken(*renewed, request); !set) return sdk::Fail(set.error());
    // The built request has its own headers, so the token set on `request` above does not reach it
    // and must be replaced here too.
    sdk::http::SetHeader(built->headers, "Authorization", *renewed);
    response = exchange(*built);
    if (!response) return response;
  }

  // With no reader nothing judges the status, and even a 500 is returned as a success.
  if (reader != nullptr) {
    if (auto read = reader->Read(*response); !read) {
      sdk::Error error = read.error();
      // Retries were allowed but the service asked for a longer pause: say when.
      if (max_retries_ > 0 && built->method == "GET" && sdk::http::IsRetryableStatus(response->status)) {
        auto asked = sdk::http::RetryAfter(response->headers, std::chrono::system_clock::now());
        // transport() sets only max_retries in its policy, so the default max_wait here is the one
        // it uses. If that policy ever gets its own max_wait, this comparison must follow.
        if (asked && sdk::http::AsksLongerThan(*asked, sdk::http::RetryPolicy{}.max_wait)) error = WithRetryAfter(error, *asked);
      }
      // Moved only now, since the status and headers are still read above.
      last_response_ = std::move(*response);
      return sdk::Fail(error);
    }
  }
  // The caller has the reply; the record keeps its head only, so that a
  // large body (a document) is not held twice.
  last_response_ = sdk::http::Response{response->status, response->reason, response->protocol, response->headers, "",
                                       std::nullopt};
  return response;
}

// No token is set, a 401 is returned as a plain reply, and last_response_ keeps what the last
// SendRequest left.
sdk::Result<sdk::http::Response> APIClient::Do(sdk::rest::Request& request) {
  sdk::Result<sdk::http::Request> built = makeRequest(request);
  if (!built) return sdk::Fail(built.error());
  return exchange(*built);
}

sdk::Result<sdk::http::Response> APIClient::exchange(const sdk::http::Request& request) {
  sdk::Result<sdk::http::Response> response = transport().RoundTrip(request);
  if (!response) return sdk::Fail(WrapNetworkErrors(HostOf(request.url), response.error()));
  // A reply whose body broke off is a failed exchange, not a short reply.
  if (response->body_error) return sdk::Fail(WrapNetworkErrors(HostOf(request.url), *response->body_error));
  return response;
}

// Headers already on the built request win, then DefaultHeader, then the values filled in below; a
// name that is present is never added to.
sdk::Result<sdk::http::Request> APIClient::makeRequest(sdk::rest::Request& request) const {
  sdk::Result<sdk::http::Request> built = request.Build();
  if (!built) return built;
  built->max_reply_bytes = MaxReplyBytes;
  sdk::http::Headers& headers = built->headers;
  for (const auto& [name, values] : DefaultHeader) {
    if (sdk::http::HasHeader(headers, name)) continue;
    for (const auto& value : values) sdk::http::AddHeader(headers, name, value);
  }
  auto fill = [&headers](std::string_view name, std::vector<std::string> values) {
    if (sdk::http::HasHeader(headers, name)) return;
    for (const auto& value : values) sdk::http::AddHeader(headers, name, value);
  };
  std::string locale = context_.Locale();
  fill("Accept", {"application/json"});
  fill("User-Agent", {std::string(kPluginName) + " " + std::string(kPluginVersion) + " / " +
                      std::string(TargetOS()) + " "});
  fill("Content-Type", {"application/json"});
  // "en_US" gives "en-US" and then "en". A locale shorter than two characters gives an empty
  // second value.
  fill("Accept-Language", {ToLanguageTag(locale), locale.size() < 2 ? std::string() : ToLanguageTag(locale.substr(0, 2))});
  return built;
}

// The time limit and the SSL setting are read on the first exchange only, and only when no
// transport was passed in; one that was passed in keeps its own settings.
sdk::http::Transport& APIClient::transport() {
  if (!transport_) {
    if (!inner_) {
      sdk::http::CurlOptions options;
      // A negative time limit is raised to 0.
      options.timeout = std::chrono::seconds(std::max(0, sdk::config::HTTPTimeoutSeconds(context_.HTTPTimeout())));
      options.insecure_skip_verify = context_.IsSSLDisabled();
      inner_ = std::make_shared<sdk::http::CurlTransport>(options);
    }
    // Every try is traced; the repeats go round the tracing.
    transport_ = std::make_shared<sdk::http::TraceLoggingTransport>(inner_);
    if (max_retries_ > 0) {
      transport_ = std::make_shared<sdk::http::RetryingTransport>(transport_,
                                                                  sdk::http::RetryPolicy{.max_retries = max_retries_});
    }
  }
  return *transport_;
}

}  // namespace qn::client::api_client
