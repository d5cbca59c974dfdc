/*
 * Runs a table of libcurl failures through ClassifyCurlFailure and checks the kind each one is
 * given. Many result codes decide the kind alone, but a time-out and a failed peer verification
 * each cover several kinds. For a time-out the connection state, the elapsed time and the
 * configured limits decide; for a verification failure the OpenSSL verify result and libcurl's own
 * message do. The classifier is called with plain values, so no network or server is involved.
 */
#include "sdk/http/curl_failure.h"

#include <curl/curl.h>

#include <gtest/gtest.h>

namespace qn::sdk::http {
namespace {

using namespace std::chrono_literals;

// Every result code the classifier tells apart, with the facts that decide
// between the kinds of one code.
TEST(ClassifyCurlFailure, TellsTheKindFromTheCodeAndWhatTheLibraryKnows) {
  // An overall limit of 0 means none, so a time-out on an open connection can only come from the
  // stall guard.
  const CurlTimeLimits stall_only{.overall = 0ms, .stall = 60s};
  // With both limits set the elapsed time decides. 2 s of 5 s is too early for the overall limit,
  // so the transfer stalled; 4900 ms counts as having reached 5000 ms, so the comparison needs a
  // margin.
  const CurlTimeLimits both{.overall = 5000ms, .stall = 60s};
  // A stall limit of 0 is switched off. The same 2 s that mean a stall under both limits therefore
  // give kTimeout here.
  const CurlTimeLimits overall_only{.overall = 5000ms, .stall = 0s};
  struct Case {
    const char* name;
    // Rows name just the facts that matter and leave the other members at their defaults.
    // Designated initializers must follow the order in which the members are declared.
    CurlFailure failure;
    CurlTimeLimits limits;
    // When facts disagree, libcurl's message wins: verify result 20 alone gives kUnknownAuthority,
    // but together with a message about the host name it gives kHostnameMismatch.
    FailureKind want;
  } const cases[] = {
      {"host not resolved", {.code = CURLE_COULDNT_RESOLVE_HOST}, both, FailureKind::kHostNotFound},
      {"proxy not resolved", {.code = CURLE_COULDNT_RESOLVE_PROXY}, both, FailureKind::kHostNotFound},
      {"refused", {.code = CURLE_COULDNT_CONNECT}, both, FailureKind::kConnectionRefused},
      {"time-out before a connection", {.code = CURLE_OPERATION_TIMEDOUT}, both, FailureKind::kConnectTimeout},
      {"connected, nothing arrives, no overall limit",
       {.code = CURLE_OPERATION_TIMEDOUT, .connected = true, .elapsed = 60s},
       stall_only,
       FailureKind::kStalled},
      {"connected, ended well before the overall limit",
       {.code = CURLE_OPERATION_TIMEDOUT, .connected = true, .elapsed = 2s},
       both,
       FailureKind::kStalled},
      {"connected, ended a little short of the overall limit",
       {.code = CURLE_OPERATION_TIMEDOUT, .connected = true, .elapsed = 4900ms},
       both,
       FailureKind::kTimeout},
      {"connected, no stall limit",
       {.code = CURLE_OPERATION_TIMEDOUT, .connected = true, .elapsed = 2s},
       overall_only,
       FailureKind::kTimeout},
      {"issuer not trusted",
       {.code = CURLE_PEER_FAILED_VERIFICATION, .verify_result = 20},
       both,
       FailureKind::kUnknownAuthority},
      {"self-signed",
       {.code = CURLE_PEER_FAILED_VERIFICATION, .verify_result = 18},
       both,
       FailureKind::kUnknownAuthority},
      {"chain fine, the library's own name check failed",
       {.code = CURLE_PEER_FAILED_VERIFICATION},
       both,
       FailureKind::kHostnameMismatch},
      {"OpenSSL's host name mismatch",
       {.code = CURLE_PEER_FAILED_VERIFICATION, .verify_result = 62},
       both,
       FailureKind::kHostnameMismatch},
      {"the library names the host name, whatever OpenSSL said",
       {.code = CURLE_PEER_FAILED_VERIFICATION,
        .verify_result = 20,
        .detail = "SSL: no alternative certificate subject name matches target host name 'x'"},
       both,
       FailureKind::kHostnameMismatch},
      {"expired",
       {.code = CURLE_PEER_FAILED_VERIFICATION, .verify_result = 10},
       both,
       FailureKind::kInvalidCertificate},
      {"handshake failed", {.code = CURLE_SSL_CONNECT_ERROR}, both, FailureKind::kTLS},
      {"client certificate", {.code = CURLE_SSL_CERTPROBLEM}, both, FailureKind::kTLS},
      {"cipher", {.code = CURLE_SSL_CIPHER}, both, FailureKind::kTLS},
      {"authority file unreadable", {.code = CURLE_SSL_CACERT_BADFILE}, both, FailureKind::kTLS},
      {"nothing came back", {.code = CURLE_GOT_NOTHING}, both, FailureKind::kConnectionClosed},
      {"receive failed", {.code = CURLE_RECV_ERROR}, both, FailureKind::kConnectionClosed},
      {"send failed", {.code = CURLE_SEND_ERROR}, both, FailureKind::kConnectionClosed},
      {"body shorter than announced", {.code = CURLE_PARTIAL_FILE}, both, FailureKind::kConnectionClosed},
      {"anything else", {.code = CURLE_UNSUPPORTED_PROTOCOL}, both, FailureKind::kOther},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyCurlFailure(c.failure, c.limits), c.want) << c.name;
}

}  // namespace
}  // namespace qn::sdk::http
