/*
 * Collects the parts of a request through chained setters and assembles them in Build. The URL
 * comes first, then one body form is chosen, then the method and final URL are checked and the
 * headers copied. The body step may set Content-Type in the stored headers, so it has to run
 * before that copy. Building also reads body streams to their end, so a request that holds streams
 * yields their content only once.
 */
#include "sdk/rest/request.h"

#include <fstream>
#include <iterator>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "sdk/http/body_sequence.h"
#include "sdk/json/writer.h"

namespace qn::sdk::rest {
namespace {

// Accepts the printable ASCII characters HTTP allows in a token, 33 to 126 without the separators.
// The parameter is unsigned so that bytes above 127 do not turn negative.
bool IsTokenChar(unsigned char c) {
  static constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={} \t";
  return c > 32 && c < 127 && kSeparators.find(static_cast<char>(c)) == std::string_view::npos;
}

// Closes a stream that is backed by a file; other streams have nothing to close.
void CloseIfFile(const std::shared_ptr<std::istream>& stream) {
  // The cast of a null pointer gives null, so an empty stream pointer passes through without a
  // check by the callers.
  if (auto* file = dynamic_cast<std::ifstream*>(stream.get())) {
    file->close();
  } else if (auto* both = dynamic_cast<std::fstream*>(stream.get())) {
    both->close();
  }
}

// Reading starts at the current position: a stream that was partly consumed gives only its rest.
Result<std::string> ReadWhole(std::istream& stream) {
  std::string content{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (stream.bad()) return Fail("read error");
  return content;
}

// Keeps a quote in a field or file name from ending the quoted header parameter early: a"b becomes
// a\"b.
std::string EscapeQuotes(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// Thirty random bytes give 60 hex digits, below the 70 characters a multipart boundary may have,
// and make a match inside the content very unlikely.
std::string RandomBoundary() {
  std::random_device random;
  std::string boundary;
  for (int i = 0; i < 30; ++i) boundary += fmt::format("{:02x}", random() & 0xff);
  return boundary;
}

}  // namespace

Status ValidateURL(const std::string& url) {
  auto fail = [&](const std::string& reason) { return Fail("parse \"" + url + "\": " + reason); };
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return fail("invalid control character in URL");
  }
  if (url.starts_with(":")) return fail("missing protocol scheme");
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  std::string_view authority = std::string_view(url).substr(scheme + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // User information goes first because it may hold a colon of its own: in "u:pw@host" the port
  // would otherwise be read as "pw@host".
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  size_t colon = authority.rfind(':');
  // A ']' after the last colon means the colon belongs to an IPv6 address: "[::1]" has no port,
  // "[::1]:8080" has port 8080.
  if (colon == std::string_view::npos || authority.find(']', colon) != std::string_view::npos) return {};
  std::string_view port = authority.substr(colon + 1);
  for (char c : port) {
    if (c < '0' || c > '9') return fail(fmt::format("invalid port \":{}\" after host", port));
  }
  return {};
}

// The value is serialized at once, so later changes to it have no effect. A failure is kept in
// compact_ and surfaces when the body is built.
JSONBody::JSONBody(const nlohmann::ordered_json& value) : compact_(json::Write(value)) {}
JSONBody::JSONBody(const nlohmann::json& value) : compact_(json::Write(value)) {}

Request::Request(std::string method, std::string raw_url) : method_(std::move(method)), raw_url_(std::move(raw_url)) {}

Request& Request::Method(std::string method) {
  method_ = std::move(method);
  return *this;
}

// The canonical name is the key, so Add and Set reach the same entry whatever case the caller
// uses.
Request& Request::Add(const std::string& name, std::string value) {
  header_[http::CanonicalHeaderKey(name)].push_back(std::move(value));
  return *this;
}

Request& Request::Set(const std::string& name, std::string value) {
  header_[http::CanonicalHeaderKey(name)] = {std::move(value)};
  return *this;
}

Request& Request::Query(const std::string& name, std::string value) {
  query_params_[name].push_back(std::move(value));
  return *this;
}

Request& Request::Field(const std::string& name, std::string value) {
  form_params_[name].push_back(std::move(value));
  return *this;
}

Request& Request::File(const std::string& field_name, rest::File file) {
  files_[field_name].push_back(std::move(file));
  return *this;
}

Request& Request::Body(BodyValue value) {
  body_ = std::move(value);
  return *this;
}

Request& Request::ReplySink(http::BodySink sink) {
  reply_sink_ = std::move(sink);
  return *this;
}

Result<std::string> Request::BuildURL() const {
  // Without added parameters the URL stays exactly as given, and Build checks it afterwards.
  if (raw_url_.empty() || query_params_.empty()) return raw_url_;
  if (auto valid = ValidateURL(raw_url_); !valid) return Fail(valid.error());
  size_t fragment_at = raw_url_.find('#');
  std::string fragment = fragment_at == std::string::npos ? "" : raw_url_.substr(fragment_at);
  std::string base = raw_url_.substr(0, fragment_at);
  size_t query_at = base.find('?');
  Values query = query_at == std::string::npos ? Values() : ParseQuery(std::string_view(base).substr(query_at + 1));
  // With no '?' query_at is npos, and the minimum keeps base at its full length.
  base.resize(std::min(query_at, base.size()));
  for (const auto& [name, values] : query_params_) {
    auto& merged = query[name];
    merged.insert(merged.end(), values.begin(), values.end());
  }
  return base + "?" + EncodeValues(query) + fragment;
}

Result<std::string> Request::BuildCustomBody() {
  struct Encode {
    Result<std::string> operator()(std::monostate) const { return std::string(); }
    Result<std::string> operator()(const std::string& bytes) const { return bytes; }
    Result<std::string> operator()(const std::shared_ptr<std::istream>& stream) const {
      if (!stream) return std::string();
      auto content = ReadWhole(*stream);
      // Closed before the result is looked at, so a failed read does not leave the file open.
      CloseIfFile(stream);
      return content;
    }
    Result<std::string> operator()(const JSONBody& value) const {
      if (!value.compact()) return Fail("Invalid JSON request: " + value.compact().error().Text());
      return value.compact();
    }
  };
  return std::visit(Encode{}, body_);
}

Result<Request::BuiltBody> Request::BuildMultipartBody() {
  std::string boundary = RandomBoundary();
  // The form's framing is text; a file part read while it is sent sits
  // between two texts.
  std::vector<http::BodySequence::Piece> pieces;
  std::string body;
  bool first = true;
  auto start_part = [&](const std::string& headers) {
    // The line break before a boundary belongs to the delimiter, not to the preceding content, so
    // the first part goes without it. The break added after the headers makes the blank line that
    // ends them, which is why callers end each header with its own.
    body += first ? "--" : "\r\n--";
    first = false;
    body += boundary + "\r\n" + headers + "\r\n";
  };
  auto close_all = [&] {
    for (auto& [name, files] : files_) {
      for (auto& file : files) CloseIfFile(file.Content);
    }
  };
  for (const auto& [field, files] : files_) {
    for (const auto& file : files) {
      start_part(fmt::format("Content-Disposition: form-data; name=\"{}\"; filename=\"{}\"\r\nContent-Type: {}\r\n",
                             EscapeQuotes(field), EscapeQuotes(file.Name),
                             file.Type.empty() ? "application/octet-stream" : file.Type));
      // Source takes precedence over Content. The text gathered so far becomes a piece of its own,
      // ahead of the source, and body starts empty for the text that follows.
      if (file.Source) {
        pieces.emplace_back(std::move(body));
        pieces.emplace_back(file.Source);
        body.clear();
        continue;
      }
      if (!file.Content) continue;
      auto content = ReadWhole(*file.Content);
      if (!content) {
        close_all();
        return Fail("reading file part \"" + file.Name + "\": " + content.error().Text());
      }
      body += *content;
    }
  }
  // Streams are closed only after all parts are read, because two parts may share one stream.
  close_all();
  for (const auto& [field, values] : form_params_) {
    for (const auto& value : values) {
      start_part(fmt::format("Content-Disposition: form-data; name=\"{}\"\r\n", EscapeQuotes(field)));
      body += value;
    }
  }
  body += (first ? "--" : "\r\n--") + boundary + "--\r\n";
  // Replaces a Content-Type set by the caller, as the receiver can split the parts only with this
  // boundary.
  Set("Content-Type", "multipart/form-data; boundary=" + boundary);
  if (pieces.empty()) return BuiltBody{std::move(body), nullptr};
  // The closing text goes in last; bytes stays empty because the source now carries the whole
  // body.
  pieces.emplace_back(std::move(body));
  return BuiltBody{"", std::make_shared<http::BodySequence>(std::move(pieces))};
}

Result<http::Request> Request::Build() {
  auto url = BuildURL();
  if (!url) return Fail(url.error());

  Result<BuiltBody> body;
  // Files win over form fields, and form fields over a Body value, which is then not sent. With
  // files present the fields travel as parts of the same form.
  if (!files_.empty()) {
    body = BuildMultipartBody();
  } else if (form_params_.empty()) {
    auto custom = BuildCustomBody();
    if (!custom) return Fail(custom.error());
    body = BuiltBody{std::move(*custom), nullptr};
  } else {
    Set("Content-Type", "application/x-www-form-urlencoded");
    body = BuiltBody{EncodeValues(form_params_), nullptr};
  }
  if (!body) return Fail(body.error());

  http::Request request;
  request.method = method_.empty() ? "GET" : method_;
  for (char c : request.method) {
    // The body has been built by now, so streams are already spent when a bad method makes the
    // build fail.
    if (!IsTokenChar(static_cast<unsigned char>(c))) return Fail("invalid method \"" + method_ + "\"");
  }
  // Checks the finished URL, which also covers the case where BuildURL returned the raw text
  // unchecked.
  if (auto valid = ValidateURL(*url); !valid) return Fail(valid.error());
  request.url = std::move(*url);
  request.body = std::move(body->bytes);
  request.body_source = std::move(body->source);
  request.reply_sink = reply_sink_;
  for (const auto& [name, values] : header_) {
    for (const auto& value : values) request.headers.push_back({name, value});
  }
  return request;
}

}  // namespace qn::sdk::rest
