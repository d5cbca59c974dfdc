// A REST request under construction: method, URL, headers, query parameters,
// form fields, file parts or a body value, collected through chainable
// operations and turned into an HTTP request by Build.
#pragma once

#include <concepts>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/error.h"
#include "sdk/http/transport.h"
#include "sdk/rest/url_values.h"

namespace qn::sdk::rest {

// Canonical header name → values.
using HeaderMap = std::map<std::string, std::vector<std::string>>;

// One file part of a multipart body.
struct File {
  std::string Name;                       // the file name sent to the server
  std::shared_ptr<std::istream> Content;  // read whole when the request is built; file streams are closed then
  std::string Type;                       // the part's content type; empty means application/octet-stream
  // In place of Content: read in pieces while the request is sent (the
  // request body is then never whole in memory), again for every send.
  std::shared_ptr<http::BodySource> Source = nullptr;
};

// A JSON value in its compact form, written where the body is set (so that
// this header needs no JSON library), or why it could not be written (a NaN):
// that failure is the request's when it is built.
class JSONBody {
 public:
  explicit JSONBody(const nlohmann::ordered_json& value);
  explicit JSONBody(const nlohmann::json& value);
  const Result<std::string>& compact() const { return compact_; }

 private:
  Result<std::string> compact_;
};

// A body value: bytes or text sent unchanged, a stream read and sent
// unchanged, or a JSON value sent in its compact form.
using BodyValue = std::variant<std::monostate, std::string, std::shared_ptr<std::istream>, JSONBody>;

template <class T>
concept JSONValue = std::same_as<T, nlohmann::ordered_json> || std::same_as<T, nlohmann::json>;

class Request {
 public:
  Request(std::string method, std::string raw_url);

  Request& Method(std::string method);
  // Appends a value to a header; the name is put in canonical form.
  Request& Add(const std::string& name, std::string value);
  // Replaces every value of a header with `value`.
  Request& Set(const std::string& name, std::string value);
  Request& Query(const std::string& name, std::string value);
  Request& Field(const std::string& name, std::string value);
  Request& File(const std::string& field_name, rest::File file);
  Request& Body(BodyValue value);
  // Where the body of a 200 reply goes as it arrives (see http::BodySink).
  Request& ReplySink(http::BodySink sink);
  template <JSONValue J>
  Request& Body(const J& value) {
    return Body(BodyValue(JSONBody(value)));
  }

  // The HTTP request. Query parameters are merged into the URL's own query,
  // sorted by name; file parts make a multipart body (file parts first, then
  // the form fields), form fields alone a form body, otherwise the body
  // value is sent. A multipart or form body sets the Content-Type header.
  Result<http::Request> Build();

  const std::string& method() const { return method_; }
  const std::string& raw_url() const { return raw_url_; }
  const HeaderMap& header() const { return header_; }
  const Values& query_params() const { return query_params_; }
  const Values& form_params() const { return form_params_; }

 private:
  Result<std::string> BuildURL() const;
  struct BuiltBody {
    std::string bytes;
    std::shared_ptr<http::BodySource> source;  // when set, the body in place of `bytes`
  };
  Result<std::string> BuildCustomBody();
  Result<BuiltBody> BuildMultipartBody();

  std::string method_;
  std::string raw_url_;
  HeaderMap header_;
  Values query_params_;
  Values form_params_;
  std::map<std::string, std::vector<rest::File>> files_;
  BodyValue body_;
  http::BodySink reply_sink_;
};

// The checks a URL must pass before it is sent: no control characters, a
// scheme before any leading colon, a numeric port.
Status ValidateURL(const std::string& url);

}  // namespace qn::sdk::rest
