// What an endpoint operation returns: a success record for its one success
// status, or a typed failure for each status the operation lists, carrying
// the service's error body. A module names them after the operation:
//
//   using GetGatewaysIDOK = operation::PayloadResult<models::Gateway>;
//   using GetGatewaysIDNotFound = operation::Failure<GetGatewaysIDOperation, 404>;
#pragma once

#include <cstddef>
#include <string>

#include "client/models/service_error.h"
#include "sdk/error.h"

namespace qn::client::operation {

// A 200 or 201 with a decoded reply record, or, for documents (std::string),
// the reply bytes as received.
template <class T>
struct PayloadResult {
  T Payload{};
  // The size of the reply body it came in, so that a caller reading many
  // replies (the pages of a list) can bound what it holds.
  std::size_t BodyBytes = 0;
};

// A 204: nothing but the success.
struct NoContentResult {};

// The statuses for which an operation has a typed failure.
template <int... Codes>
struct Statuses {
  static constexpr bool Contains(int status) { return ((status == Codes) || ...); }
};

// Every typed failure: the status and the service's error body; its text is
// the body's text. Callers that care which operation failed recognise the
// operation's own record (error.As<GetGatewaysIDNotFound>()); callers that
// only care about the status use this base (error.As<ServiceFailure>()).
class ServiceFailure : public sdk::ErrorRecord {
 public:
  ServiceFailure(int status, models::ServiceError payload) : Payload(std::move(payload)), status_(status) {}
  std::string Text() const override { return Payload.Error(); }
  int StatusCode() const { return status_; }

  models::ServiceError Payload;

 private:
  int status_;
};

template <class Operation, int Status>
class Failure : public ServiceFailure {
 public:
  explicit Failure(models::ServiceError payload) : ServiceFailure(Status, std::move(payload)) {}
};

namespace detail {
template <class Operation, int... Codes>
sdk::Error MakeFailure(Statuses<Codes...>, int status, models::ServiceError payload) {
  std::optional<sdk::Error> made;
  (void)((status == Codes ? (made.emplace(Failure<Operation, Codes>(payload)), true) : false) || ...);
  return made ? *made : sdk::Error(ServiceFailure(status, std::move(payload)));
}
}  // namespace detail

// The typed failure of `Operation` for `status`, one of Operation::Failures.
template <class Operation>
sdk::Error MakeFailure(int status, models::ServiceError payload) {
  return detail::MakeFailure<Operation>(typename Operation::Failures{}, status, std::move(payload));
}

}  // namespace qn::client::operation
