// What every operation's reply reader implements: it decodes the reply and
// keeps the success record itself, or returns the failure the reply means.
// A reader may take the body out of the reply (a document is kept as it
// came, without a copy).
#pragma once

#include "sdk/error.h"
#include "sdk/http/transport.h"

namespace qn::client::api_client {

class ResponseReader {
 public:
  virtual ~ResponseReader() = default;
  virtual sdk::Status Read(sdk::http::Response& response) = 0;
};

}  // namespace qn::client::api_client
