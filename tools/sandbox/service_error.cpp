#include "sandbox/service_error.h"

#include <nlohmann/json.hpp>

#include "common/encoding.h"

namespace qn::tools::sandbox {

ServiceError ServiceError::NotFound(std::string what, std::string id, std::string parameter) {
  return {404, "not_found", what + " with id '" + id + "' was not found", std::move(parameter), "parameter"};
}

std::string ErrorBody(const ServiceError& error) {
  nlohmann::ordered_json item;
  item["code"] = error.code;
  item["message"] = error.message;
  if (!error.target_name.empty()) {
    item["target"] = {{"name", error.target_name}, {"type", error.target_type}};
  }
  nlohmann::ordered_json body;
  body["errors"] = nlohmann::ordered_json::array({item});
  body["trace"] = RandomHex(16);
  return body.dump();
}

void SendError(httplib::Response& res, const ServiceError& error) {
  res.status = error.status;
  res.set_content(ErrorBody(error), "application/json");
}

}  // namespace qn::tools::sandbox
