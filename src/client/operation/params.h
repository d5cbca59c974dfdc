// Parameter records of the endpoint operations. A record lists its fields
// once, as a table of field kinds, and inherits RequestBuilder from Params:
//
//   struct GetGatewaysIDParams : operation::Params<GetGatewaysIDParams> {
//     std::string ID;
//     std::string Version;
//     static constexpr auto Fields() {
//       using P = GetGatewaysIDParams;
//       return std::tuple{operation::Path("{id}", &P::ID), operation::Version(&P::Version)};
//     }
//   };
//
// PopulatePath replaces the placeholders in table order, each value
// percent-encoded as one path segment. PopulateRequest adds "limit" when
// given, "start" when given and not empty, the JSON body, the file part, and
// "version" when not empty, and where a document reply goes; the REST request sorts the query parameters, so
// a list request carries limit, start and version in that order.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "client/api_client/request_builder.h"
#include "client/models/codec.h"
#include "client/operation/path_segment.h"
#include "sdk/rest/request.h"

namespace qn::client::operation {

// A path parameter: every `placeholder` in the URL becomes the value.
template <class P>
struct PathField {
  std::string_view placeholder;
  std::string P::*member;

  std::string ApplyToPath(const P& params, std::string url) const {
    const std::string value = EscapePathSegment(params.*member);
    for (size_t at = url.find(placeholder); at != std::string::npos; at = url.find(placeholder, at + value.size()))
      url.replace(at, placeholder.size(), value);
    return url;
  }
  sdk::Status ApplyToRequest(const P&, sdk::rest::Request&) const { return {}; }
};

// The page size, sent as "limit" whenever it is given (0 included).
template <class P>
struct LimitField {
  std::optional<std::int32_t> P::*member;

  std::string ApplyToPath(const P&, std::string url) const { return url; }
  sdk::Status ApplyToRequest(const P& params, sdk::rest::Request& request) const {
    if (const auto& limit = params.*member) request.Query("limit", std::to_string(*limit));
    return {};
  }
};

// The page token, sent as "start" when given and not empty.
template <class P>
struct StartField {
  std::optional<std::string> P::*member;

  std::string ApplyToPath(const P&, std::string url) const { return url; }
  sdk::Status ApplyToRequest(const P& params, sdk::rest::Request& request) const {
    if (const auto& start = params.*member; start && !start->empty()) request.Query("start", *start);
    return {};
  }
};

// A request body record, sent as its JSON encoding.
template <class P, models::Model B>
struct BodyField {
  B P::*member;

  std::string ApplyToPath(const P&, std::string url) const { return url; }
  sdk::Status ApplyToRequest(const P& params, sdk::rest::Request& request) const {
    auto body = models::Marshal(params.*member);
    if (!body) return std::unexpected(body.error());
    request.Body(std::move(*body));
    return {};
  }
};

// A document upload: one file part under `form_field`, always named
// `file_name` whatever it is read from, read in pieces while it is sent.
template <class P>
struct FileField {
  std::string_view form_field;
  std::string_view file_name;
  std::shared_ptr<sdk::http::BodySource> P::*member;

  std::string ApplyToPath(const P&, std::string url) const { return url; }
  sdk::Status ApplyToRequest(const P& params, sdk::rest::Request& request) const {
    if (!(params.*member)) return sdk::Fail("no file to upload");
    request.File(std::string(form_field), sdk::rest::File{std::string(file_name), nullptr, "", params.*member});
    return {};
  }
};

// Where a document reply is written as it arrives; none keeps it in the
// success record's payload.
template <class P>
struct DestinationField {
  sdk::http::BodySink P::*member;

  std::string ApplyToPath(const P&, std::string url) const { return url; }
  sdk::Status ApplyToRequest(const P& params, sdk::rest::Request& request) const {
    if (params.*member) request.ReplySink(params.*member);
    return {};
  }
};

// The API version date, sent as "version" when not empty.
template <class P>
struct VersionField {
  std::string P::*member;

  std::string ApplyToPath(const P&, std::string url) const { return url; }
  sdk::Status ApplyToRequest(const P& params, sdk::rest::Request& request) const {
    if (!(params.*member).empty()) request.Query("version", params.*member);
    return {};
  }
};

// The table entries, with the record type taken from the member pointer.
template <class P>
constexpr PathField<P> Path(std::string_view placeholder, std::string P::*member) {
  return {placeholder, member};
}
template <class P>
constexpr LimitField<P> Limit(std::optional<std::int32_t> P::*member) {
  return {member};
}
template <class P>
constexpr StartField<P> Start(std::optional<std::string> P::*member) {
  return {member};
}
template <class P, models::Model B>
constexpr BodyField<P, B> Body(B P::*member) {
  return {member};
}
template <class P>
constexpr FileField<P> File(std::string_view form_field, std::string_view file_name,
                            std::shared_ptr<sdk::http::BodySource> P::*member) {
  return {form_field, file_name, member};
}
template <class P>
constexpr DestinationField<P> Destination(sdk::http::BodySink P::*member) {
  return {member};
}
template <class P>
constexpr VersionField<P> Version(std::string P::*member) {
  return {member};
}

// The RequestBuilder of every parameter record, driven by its Fields() table.
template <class P>
class Params : public api_client::RequestBuilder {
 public:
  std::string PopulatePath(std::string url) const override {
    std::apply([&](const auto&... field) { ((url = field.ApplyToPath(Self(), std::move(url))), ...); }, P::Fields());
    return url;
  }

  sdk::Status PopulateRequest(sdk::rest::Request& request) const override {
    sdk::Status status;
    std::apply([&](const auto&... field) { ((status = field.ApplyToRequest(Self(), request)) && ...); },
               P::Fields());
    return status;
  }

 private:
  const P& Self() const { return static_cast<const P&>(*this); }
};

}  // namespace qn::client::operation
