// What every operation's parameter record implements: it fills in the path
// parameters of the full URL and adds its query parameters, body or file
// parts to the REST request.
#pragma once

#include <string>

#include "sdk/error.h"
#include "sdk/rest/request.h"

namespace qn::client::api_client {

class RequestBuilder {
 public:
  virtual ~RequestBuilder() = default;
  // `url` is the full URL still holding its {name} placeholders.
  virtual std::string PopulatePath(std::string url) const = 0;
  virtual sdk::Status PopulateRequest(sdk::rest::Request& request) const = 0;
};

}  // namespace qn::client::api_client
