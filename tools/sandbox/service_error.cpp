/*
 * Turns a ServiceError into the service's JSON error reply: SendError sets the status and fills
 * the body from ErrorBody, which builds one item per reported problem through Item.
 */
#include "sandbox/service_error.h"

#include <httplib.h>

#include "client/models/service_error.h"
#include "common/random_ids.h"

namespace qn::tools::sandbox {
namespace {

namespace models = qn::client::models;

models::ServiceErrorItem Item(const ServiceError& error) {
  models::ServiceErrorItem item;
  item.Code = error.code;
  item.Message = error.message;
  if (!error.target_name.empty()) {
    item.Target = models::ServiceErrorTarget{.Name = error.target_name, .Type = error.target_type};
  }
  return item;
}

}  // namespace

ServiceError ServiceError::NotFound(std::string what, std::string id, std::string parameter) {
  return {404, "not_found", what + " with id '" + id + "' was not found", std::move(parameter), "parameter"};
}

std::string ErrorBody(const ServiceError& error) {
  models::ServiceError body;
  body.Errors = std::vector{Item(error)};
  // The first item is the error itself and `more` adds its problems in order, one level deep: a
  // further error's own `more` is not read.
  for (const auto& further : error.more) body.Errors->push_back(Item(further));
  body.Trace = RandomHex(16);
  // Writing only fails for numbers JSON cannot hold; an error body has none.
  auto written = models::Marshal(body);
  // The fallback keeps the trace but lists no problems.
  return written ? *written : R"({"errors":[],"trace":")" + body.Trace + "\"}";
}

void SendError(httplib::Response& res, const ServiceError& error) {
  res.status = error.status;
  res.set_content(ErrorBody(error), "application/json");
}

}  // namespace qn::tools::sandbox
