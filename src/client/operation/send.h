// One endpoint operation, end to end: the parameter record goes through the
// API client's verb for the operation, the reply through the operation's
// reader, and the caller gets the success record or the error whose text is
// what the user finally sees.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "client/api_client/api_client.h"
#include "client/operation/reader.h"
#include "client/operation/results.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"

namespace qn::client::operation {

// The error for a call without its parameter record.
inline constexpr std::string_view kParameterCannotBeNil = "parameter cannot be nil";

// The largest reply body an operation reads: a document (a success record
// holding the reply bytes) may be far larger than a JSON reply.
template <class Operation>
inline constexpr std::size_t kMaxReplyBytes =
    std::is_same_v<typename Operation::Success, PayloadResult<std::string>> ? sdk::http::kMaxDocumentReplyBytes
                                                                             : sdk::http::kMaxJSONReplyBytes;

template <class Operation>
sdk::Result<typename Operation::Success> Send(api_client::APIClient& api, const typename Operation::Params* params) {
  if (params == nullptr) return sdk::Fail(std::string(kParameterCannotBeNil));
  api.MaxReplyBytes = kMaxReplyBytes<Operation>;
  Reader<Operation> reader;
  {
    // The reply is let go before the result leaves: a document is then
    // held once, not twice.
    auto sent = (api.*Operation::kVerb)(std::string(Operation::kPath), *params, &reader);
    if (!sent) return std::unexpected(sent.error());
  }
  return std::move(reader).Result();
}

}  // namespace qn::client::operation
