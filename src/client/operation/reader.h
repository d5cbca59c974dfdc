// The reply reader of every endpoint operation. An operation is described by
// a small table (a struct) that names its verb, path, statuses and records:
//
//   struct GetGatewaysIDOperation {
//     static constexpr auto kVerb = &api_client::APIClient::GET;
//     static constexpr std::string_view kPath = "/gateways/{id}";
//     static constexpr int kSuccess = 200;
//     using Params = GetGatewaysIDParams;
//     using Success = GetGatewaysIDOK;          // PayloadResult<...> or NoContentResult
//     using Failures = operation::Statuses<404, 500>;
//   };
//
// Reader<Operation>::Read judges a reply:
// - the success status: the success record, its payload decoded from the
//   body when the body is not empty (a document payload is the body as is);
// - a listed failure status: the typed failure carrying the error body
//   (empty when the body is); a body that does not decode is the error;
// - any other status: the error body when the reply carries a JSON object
//   that decodes as one, otherwise a ServerError with the status and body.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <type_traits>

#include "client/api_client/response_reader.h"
#include "client/models/codec.h"
#include "client/models/service_error.h"
#include "client/operation/results.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"

namespace qn::client::operation {

// The whole reply body, or the failure that cut it short; a view of the
// response's own bytes.
sdk::Result<std::string_view> ReadBody(const sdk::http::Response& response);

// The error body of a failure reply: empty for an empty body, the decode
// failure for a body that is not one.
sdk::Result<models::ServiceError> ReadErrorBody(const sdk::http::Response& response);

// The failure for a status the operation does not expect.
sdk::Error UnexpectedStatus(const sdk::http::Response& response);

template <class Operation>
class Reader : public api_client::ResponseReader {
 public:
  using Success = typename Operation::Success;

  sdk::Status Read(sdk::http::Response& response) override {
    if (response.status == Operation::kSuccess) return ReadSuccess(response);
    if (Operation::Failures::Contains(response.status)) {
      auto payload = ReadErrorBody(response);
      if (!payload) return std::unexpected(payload.error());
      return sdk::Fail(MakeFailure<Operation>(response.status, std::move(*payload)));
    }
    return sdk::Fail(UnexpectedStatus(response));
  }

  // The success record; empty until a success was read.
  const Success& Result() const& { return result_; }
  Success Result() && { return std::move(result_); }

 private:
  sdk::Status ReadSuccess(sdk::http::Response& response) {
    Success success{};
    if constexpr (!std::is_same_v<Success, NoContentResult>) {
      auto body = ReadBody(response);
      if (!body) return std::unexpected(body.error());
      success.BodyBytes = body->size();
      using Payload = decltype(success.Payload);
      if constexpr (std::is_same_v<Payload, std::string>) {
        success.Payload = std::move(response.body);  // a document is never copied
      } else if (!body->empty()) {
        auto decoded = models::Decode<Payload>(*body);
        if (!decoded) return std::unexpected(decoded.error());
        success.Payload = std::move(*decoded);
      }
    }
    result_ = std::move(success);
    return {};
  }

  Success result_{};
};

}  // namespace qn::client::operation
