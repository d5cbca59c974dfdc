// The service's error body, sent with every failure reply. It is also the
// error the client returns for such a reply, so callers recognise it with
// error.As<ServiceError>() and show its text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/models/codec.h"
#include "sdk/error.h"

namespace qn::client::models {

// What a reported problem refers to.
struct ServiceErrorTarget : ModelMethods<ServiceErrorTarget> {
  std::string Name;
  std::string Type;  // "field", "parameter" or "header"

  static constexpr std::string_view kTypeName = "QnerrorErrorsItems0Target";
  static constexpr auto Fields() {
    using R = ServiceErrorTarget;
    return std::tuple{
        Member("name", &R::Name, kAlways, {.required = true}),
        Member("type", &R::Type, kAlways, {.required = true, .one_of = "field|parameter|header"}),
    };
  }
  bool operator==(const ServiceErrorTarget&) const = default;
};

// One reported problem. Its text has a line for each of code, message,
// target and more_info that is present; an item without any has no text.
struct ServiceErrorItem : sdk::ErrorRecord, ModelMethods<ServiceErrorItem> {
  std::string Code;
  std::string Message;
  std::string MoreInfo;
  std::optional<ServiceErrorTarget> Target;

  std::string Error() const;
  std::string Text() const override { return Error(); }

  static constexpr std::string_view kTypeName = "QnerrorErrorsItems0";
  static constexpr auto Fields() {
    using R = ServiceErrorItem;
    return std::tuple{
        Member("code", &R::Code, kOmit, {.pattern = "^[a-z]+(_[a-z]+)*$"}),
        Member("message", &R::Message, kOmit),
        Member("more_info", &R::MoreInfo, kOmit, {.pattern = kUrlPattern}),
        Member("target", &R::Target, kOmit),
    };
  }
  bool operator==(const ServiceErrorItem& o) const {
    return Code == o.Code && Message == o.Message && MoreInfo == o.MoreInfo && Target == o.Target;
  }
};

// The error body. Its text is each item's text followed by a line break,
// then "Trace ID: " with the trace and a line break; it is never empty.
struct ServiceError : sdk::ErrorRecord, ModelMethods<ServiceError> {
  std::optional<std::vector<ServiceErrorItem>> Errors;
  std::string Trace;

  std::string Error() const;
  std::string Text() const override { return Error(); }

  static constexpr std::string_view kTypeName = "Qnerror";
  static constexpr auto Fields() {
    using R = ServiceError;
    return std::tuple{
        Member("errors", &R::Errors, kAlways, {.required = true}),
        Member("trace", &R::Trace, kOmit, {.pattern = "^[a-zA-Z0-9_-]+$"}),
    };
  }
  bool operator==(const ServiceError& o) const { return Errors == o.Errors && Trace == o.Trace; }
};

QN_MODEL_CODEC(extern, ServiceErrorTarget);
QN_MODEL_CODEC(extern, ServiceErrorItem);
QN_MODEL_CODEC(extern, ServiceError);

}  // namespace qn::client::models
