#include "sdk/http/curl_failure.h"

#include <curl/curl.h>

namespace qn::sdk::http {
namespace {

// OpenSSL's verification results that mean the issuer is not trusted.
bool IsUnknownAuthority(long verify_result) {
  switch (verify_result) {
    case 2:   // unable to get issuer certificate
    case 18:  // self-signed certificate
    case 19:  // self-signed certificate in chain
    case 20:  // unable to get local issuer certificate
    case 21:  // unable to verify the first certificate
    case 27:  // certificate not trusted
      return true;
    default:
      return false;
  }
}

constexpr long kHostnameMismatch = 62;

// libcurl may stop a few milliseconds short of the overall limit.
constexpr std::chrono::milliseconds kOverallLimitSlack{200};

FailureKind ClassifyTimeout(const CurlFailure& failure, const CurlTimeLimits& limits) {
  if (!failure.connected) return FailureKind::kConnectTimeout;
  if (limits.stall.count() > 0 &&
      (limits.overall.count() <= 0 || failure.elapsed + kOverallLimitSlack < limits.overall)) {
    return FailureKind::kStalled;
  }
  return FailureKind::kTimeout;
}

FailureKind ClassifyCertificate(const CurlFailure& failure) {
  // libcurl checks the host name itself, after OpenSSL's chain check.
  if (failure.detail.find("target host name") != std::string_view::npos) return FailureKind::kHostnameMismatch;
  const long result = failure.at_proxy ? failure.proxy_verify_result : failure.verify_result;
  if (IsUnknownAuthority(result)) return FailureKind::kUnknownAuthority;
  if (result == 0 || result == kHostnameMismatch) return FailureKind::kHostnameMismatch;
  return FailureKind::kInvalidCertificate;
}

}  // namespace

FailureKind ClassifyCurlFailure(const CurlFailure& failure, const CurlTimeLimits& limits) {
  switch (static_cast<CURLcode>(failure.code)) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return FailureKind::kHostNotFound;
    case CURLE_COULDNT_CONNECT:
      return FailureKind::kConnectionRefused;
    case CURLE_OPERATION_TIMEDOUT:
      return ClassifyTimeout(failure, limits);
    case CURLE_PEER_FAILED_VERIFICATION:
      return ClassifyCertificate(failure);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return FailureKind::kTLS;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return FailureKind::kConnectionClosed;
    default:
      return FailureKind::kOther;
  }
}

}  // namespace qn::sdk::http
