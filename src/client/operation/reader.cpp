#include "client/operation/reader.h"

#include "client/api_client/errors.h"

namespace qn::client::operation {

sdk::Result<std::string_view> ReadBody(const sdk::http::Response& response) {
  if (response.body_error) return std::unexpected(*response.body_error);
  return response.body;
}

sdk::Result<models::ServiceError> ReadErrorBody(const sdk::http::Response& response) {
  auto body = ReadBody(response);
  if (!body) return std::unexpected(body.error());
  if (body->empty()) return models::ServiceError{};
  return models::Decode<models::ServiceError>(*body);
}

sdk::Error UnexpectedStatus(const sdk::http::Response& response) {
  auto body = ReadBody(response);
  if (!body) return body.error();
  // Only a JSON object can be the service's error body; anything else (an
  // HTML page from a proxy, an empty reply) is reported with the raw body.
  auto parsed = models::ParseJson(*body, models::ServiceError::kTypeName);
  if (parsed && parsed->is_object()) {
    if (auto error_body = models::Decode<models::ServiceError>(*parsed)) return *error_body;
  }
  return api_client::ServerError(response.status, std::string(*body));
}

}  // namespace qn::client::operation
