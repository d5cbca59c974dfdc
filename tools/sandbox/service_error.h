// The service's failure replies: an error body with one or more items (code,
// message, target) and a trace identifier, sent with its HTTP status.
#pragma once

#include <string>
#include <vector>

namespace httplib {
struct Response;
}  // namespace httplib

namespace qn::tools::sandbox {

struct ServiceError {
  int status = 400;
  std::string code;     // lower-case words joined by "_"
  std::string message;
  std::string target_name;  // empty: no target
  std::string target_type;  // "field", "parameter" or "header"
  // Further problems reported in the same reply, after this one (their
  // status is not used).
  std::vector<ServiceError> more;

  static ServiceError Field(std::string code, std::string message, std::string field, int status = 400) {
    return {status, std::move(code), std::move(message), std::move(field), "field"};
  }
  static ServiceError Parameter(std::string code, std::string message, std::string name, int status = 400) {
    return {status, std::move(code), std::move(message), std::move(name), "parameter"};
  }
  static ServiceError NotFound(std::string what, std::string id, std::string parameter);
};

// The JSON error body, with a fresh trace identifier.
std::string ErrorBody(const ServiceError& error);

void SendError(httplib::Response& res, const ServiceError& error);

}  // namespace qn::tools::sandbox
