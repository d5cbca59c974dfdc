#include "sdk/rest/client.h"

#include <sstream>

#include <fmt/format.h>

#include "sdk/http/curl_transport.h"
#include "sdk/text/failure_value.h"
#include "sdk/trace/sanitize.h"

namespace qn::sdk::rest {

std::string ErrorResponse::Text() const {
  return fmt::format("Error response from server. Status code: {}; message: {}", StatusCode,
                     text::QuotedLines(trace::Sanitize(Message)));
}

Result<json::Value> DecodeFirstJSONValue(const std::string& body) {
  if (body.find_first_not_of(" \t\r\n") == std::string::npos) return Fail(ErrEmptyResponseBody());
  try {
    std::istringstream stream(body);
    json::Value value;
    stream >> value;
    return value;
  } catch (const nlohmann::json::exception& e) {
    return Fail(json::SyntaxErrorText(e));
  }
}

Reply Client::Do(Request& request, const Target& success, const Target& error) const {
  Reply reply;
  auto built = request.Build();
  if (!built) {
    reply.error = built.error();
    return reply;
  }
  http::Request& http_request = *built;
  for (const auto& [name, values] : DefaultHeader) {
    // A header the request already carries wins as a whole; default values are not merged into it.
    if (http::HasHeader(http_request.headers, name)) continue;
    for (const auto& value : values) http::AddHeader(http_request.headers, http::CanonicalHeaderKey(name), value);
  }
  if (!http::HasHeader(http_request.headers, "Accept")) http::SetHeader(http_request.headers, "Accept", "application/json");
  if (!http::HasHeader(http_request.headers, "Content-Type")) {
    http::SetHeader(http_request.headers, "Content-Type", "application/json");
  }

  auto transport = HTTPClient ? HTTPClient : http::DefaultTransport();
  auto sent = transport->RoundTrip(http_request);
  if (!sent) {
    reply.error = sent.error();
    return reply;
  }
  // Stored before the body is examined, so the later error returns still carry the response.
  reply.response = std::move(*sent);
  const http::Response& response = *reply.response;

  if (response.status < 200 || response.status > 299) {
    if (response.body_error) {
      reply.error = Error("Error reading response: " + response.body_error->Text());
    } else if (!response.body.empty() && error.present() && error.decoder()) {
      auto decoded = DecodeFirstJSONValue(response.body);
      // Once the decoder accepts the body, error stays empty despite the status, so the caller
      // must check its own target or the status. Unparsable or refused bodies become an
      // ErrorResponse.
      if (decoded && error.decoder()(*decoded)) return reply;
      reply.error = Error(ErrorResponse(response.status, response.body));
    } else {
      reply.error = Error(ErrorResponse(response.status, response.body));
    }
    return reply;
  }

  if (!success.present()) return reply;
  if (response.body_error) {
    reply.error = *response.body_error;
  } else if (success.sink()) {
    // An empty body is a success for a sink, while a decoder gets ErrEmptyResponseBody for it.
    if (!success.sink()->write(response.body.data(), static_cast<std::streamsize>(response.body.size()))) {
      reply.error = Error("write error");
    }
  } else if (auto decoded = DecodeFirstJSONValue(response.body); !decoded) {
    reply.error = decoded.error();
  } else if (auto applied = success.decoder()(*decoded); !applied) {
    reply.error = applied.error();
  }
  return reply;
}

}  // namespace qn::sdk::rest
