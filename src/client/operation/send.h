// One endpoint operation, end to end: the parameter record goes through the
// API client's verb for the operation, the reply through the operation's
// reader, and the caller gets the success record or the error whose text is
// what the user finally sees.
#pragma once

#include <string>

#include "client/api_client/api_client.h"
#include "client/operation/reader.h"
#include "sdk/error.h"

namespace qn::client::operation {

// The error for a call without its parameter record.
inline constexpr std::string_view kParameterCannotBeNil = "parameter cannot be nil";

template <class Operation>
sdk::Result<typename Operation::Success> Send(api_client::APIClient& api, const typename Operation::Params* params) {
  if (params == nullptr) return sdk::Fail(std::string(kParameterCannotBeNil));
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
