// Where the service is: the endpoint and the API version date every command
// hands to its endpoint clients.
#include <cstdlib>
#include <string>

#include "client/api_client/api_client.h"

#ifndef QN_DEFAULT_SERVICE_HOST
#error "QN_DEFAULT_SERVICE_HOST must be supplied by the build"
#endif

namespace qn::client::api_client {
namespace {

std::string NonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::string ServiceEndpoint() {
  // Used verbatim: a value with its own scheme keeps it, a trailing slash stays.
  std::string endpoint = NonEmptyVariable("ZEFRACLOUD_QN_API_ENDPOINT");
  if (endpoint.empty()) endpoint = QN_DEFAULT_SERVICE_HOST;
  return endpoint + "/v1";
}

std::string APIVersionDate() {
  std::string version = NonEmptyVariable("ZEFRACLOUD_QN_VERSION");
  return version.empty() ? std::string("2019-12-18") : version;
}

}  // namespace qn::client::api_client
