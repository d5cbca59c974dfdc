#include "sdk/plugin/plugin_context_impl.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "sdk/auth/iam/client.h"
#include "sdk/auth/uaa/client.h"
#include "sdk/config/env.h"
#include "sdk/config/paths.h"
#include "sdk/http/curl_transport.h"
#include "sdk/process/ending_signals.h"
#include "sdk/rest/client.h"

#ifndef QN_IAM_CLIENT_SECRET
#error "QN_IAM_CLIENT_SECRET must be supplied by the build"
#endif

namespace qn::sdk::plugin {
namespace {

constexpr const char* kIAMClientID = "qr";
constexpr const char* kCFClientID = "cf";
constexpr std::string_view kMinVersionForMainEndpoint = "0.1.1";

constexpr config::Env EnvIAMEndpoint{{"IAM_ENDPOINT"}};
constexpr config::Env EnvIAMClientSecret{{"ZEFRACLOUD_IAM_CLIENT_SECRET"}};

std::vector<std::string_view> SplitDots(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// A part that is not a (whole) decimal number counts as 0.
long long PartNumber(const std::vector<std::string_view>& parts, size_t at) {
  if (at >= parts.size()) return 0;
  std::string_view part = parts[at];
  long long number = 0;
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
  if (error != std::errc() || end != part.data() + part.size()) return 0;
  return number;
}

// The identity services' transport: the same overall time limit as the
// service's requests, and the transport's stall and reply-size limits. It
// is made only when the first renewal goes out.
class LazyLimitedTransport final : public http::Transport {
 public:
  explicit LazyLimitedTransport(const config::ReadWriter& repository) : repository_(repository) {}
  Result<http::Response> RoundTrip(const http::Request& request) override {
    if (!inner_) {
      http::CurlOptions options;
      options.timeout = std::chrono::seconds(std::max(0, config::HTTPTimeoutSeconds(repository_.HTTPTimeout())));
      inner_ = std::make_unique<http::CurlTransport>(options);
    }
    return inner_->RoundTrip(request);
  }

 private:
  const config::ReadWriter& repository_;
  std::unique_ptr<http::CurlTransport> inner_;
};

std::shared_ptr<http::Transport> LimitedTransport(const config::ReadWriter& repository) {
  return std::make_shared<LazyLimitedTransport>(repository);
}

// The token text the host stores: the type, one blank, the token.
std::string TokenText(const std::string& type, const std::string& token) { return type + " " + token; }

}  // namespace

int compareVersion(std::string_view first, std::string_view second) {
  std::vector<std::string_view> a = SplitDots(first);
  std::vector<std::string_view> b = SplitDots(second);
  for (size_t at = 0; at < std::max(a.size(), b.size()); ++at) {
    long long x = PartNumber(a, at), y = PartNumber(b, at);
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

std::string IAMClientSecret() {
  std::string secret = EnvIAMClientSecret.Get();
  return secret.empty() ? std::string(QN_IAM_CLIENT_SECRET) : secret;
}

void StopOnConfigurationError(const Error& error) {
  std::fprintf(stderr, "configuration error: %s\n", error.Text().c_str());
  std::fflush(stderr);
  std::exit(1);
}

Result<std::string> CoreCFContext::RefreshUAAToken() {
  if (!cf_.HasAPIEndpoint()) return Fail("CloudFoundry API endpoint is not set");
  auth::uaa::Client client({.UAAEndpoint = cf_.AuthenticationEndpoint(), .ClientID = kCFClientID, .ClientSecret = ""},
                           rest::Client(identity_transport_, {}));
  // The refresh token is spent once sent: a signal waits for the save.
  process::EndingSignalsHeld held;
  Result<auth::uaa::Token> token = client.GetToken(auth::uaa::RefreshTokenRequest(cf_.UAARefreshToken()));
  if (!token) return Fail(token.error());
  // A reply without an access token would leave the session unusable; the
  // stored tokens stay as they were and the caller sees an empty token.
  if (token->AccessToken.empty()) return std::string();
  std::string text = TokenText(token->TokenType, token->AccessToken);
  cf_.SetUAAToken(text);
  cf_.SetUAARefreshToken(token->RefreshToken);
  return text;
}

CorePluginContext::CorePluginContext(std::unique_ptr<config::ReadWriter> repository, std::string plugin_directory,
                                     std::shared_ptr<http::Transport> identity_transport)
    : repo_(std::move(repository)),
      identity_transport_(identity_transport ? std::move(identity_transport) : LimitedTransport(*repo_)),
      cf_(repo_->CFConfig(), identity_transport_),
      plugin_directory_(std::move(plugin_directory)),
      plugin_config_(config::JoinPath(plugin_directory_, "config.json")) {}

std::string CorePluginContext::APIEndpoint() const {
  if (compareVersion(repo_->SDKVersion(), kMinVersionForMainEndpoint) >= 0) return repo_->APIEndpoint();
  return repo_->CFConfig().APIEndpoint();
}

std::string CorePluginContext::CLIName() const { return config::EnvCLIName.Get(); }

std::string CorePluginContext::CommandNamespace() const { return config::EnvPluginNamespace.Get(); }

std::string CorePluginContext::ColorEnabled() const {
  std::string value = config::EnvColor.Get();
  return value.empty() ? repo_->ColorEnabled() : value;
}

std::string CorePluginContext::Trace() const {
  std::string value = config::EnvTrace.Get();
  return value.empty() ? repo_->Trace() : value;
}

Result<std::string> CorePluginContext::RefreshIAMToken() {
  std::string endpoint = EnvIAMEndpoint.Get();
  if (endpoint.empty()) endpoint = repo_->IAMEndpoint();
  if (endpoint.empty()) return Fail("IAM endpoint is not set");

  auth::iam::Client client({.IAMEndpoint = endpoint,
                            .TokenEndpoint = endpoint + "/identity/token",
                            .ClientID = kIAMClientID,
                            .ClientSecret = IAMClientSecret(),
                            .UAAClientID = kCFClientID,
                            .UAAClientSecret = ""},
                           rest::Client(identity_transport_, {}));
  // Other runs of this plugin may be renewing the same session right now;
  // the repository lets one of them spend the refresh token and the others
  // take the token it stored.
  //
  // Once the refresh token goes out it is spent: a Ctrl-C or a termination
  // from then until the new tokens are saved would log the user out. Such a
  // signal waits until the save is done (or a while at most).
  std::optional<process::EndingSignalsHeld> held;
  auto renew = [&client, &held](const std::string& refresh_token) -> Result<config::SessionTokens> {
    held.emplace();
    Result<auth::iam::Token> token = client.GetToken(auth::iam::RefreshTokenRequest(refresh_token));
    if (!token) return Fail(token.error());
    // A reply without an access token would overwrite a usable session
    // with a useless one: nothing is stored and the caller sees an empty token.
    if (token->AccessToken.empty()) return config::SessionTokens{};
    return config::SessionTokens{TokenText(token->TokenType, token->AccessToken), token->RefreshToken};
  };
  Result<std::string> renewed = repo_->RenewIAMSession(repo_->IAMToken(), renew);
  held.reset();
  if (!renewed && renewed.error().Is<config::SessionClosedError>()) {
    // After a logout there is nothing to renew: the login has expired.
    return Fail(auth::InvalidTokenError(renewed.error().Text()));
  }
  return renewed;
}

}  // namespace qn::sdk::plugin
