// The service's error body, sent with every failure reply. It is also the
// error the client returns for such a reply, so callers recognise it with
// error.As<Qnerror>() and show its text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/models/codec.h"
#include "sdk/error.h"

namespace qn::client::models {

// What a reported problem refers to.
struct QnerrorErrorsItems0Target : ModelMethods<QnerrorErrorsItems0Target> {
  std::string Name;
  std::string Type;  // "field", "parameter" or "header"

  static constexpr std::string_view kTypeName = "QnerrorErrorsItems0Target";
  static constexpr auto Fields() {
    using R = QnerrorErrorsItems0Target;
    return std::tuple{
        Member("name", &R::Name, kAlways, {.required = true}),
        Member("type", &R::Type, kAlways, {.required = true, .one_of = "field|parameter|header"}),
    };
  }
  bool operator==(const QnerrorErrorsItems0Target&) const = default;
};

// One reported problem. Its text has a line for each of code, message,
// target and more_info that is present; an item without any has no text.
struct QnerrorErrorsItems0 : sdk::ErrorRecord, ModelMethods<QnerrorErrorsItems0> {
  std::string Code;
  std::string Message;
  std::string MoreInfo;
  std::optional<QnerrorErrorsItems0Target> Target;

  std::string Error() const;
  std::string Text() const override { return Error(); }

  static constexpr std::string_view kTypeName = "QnerrorErrorsItems0";
  static constexpr auto Fields() {
    using R = QnerrorErrorsItems0;
    return std::tuple{
        Member("code", &R::Code, kOmit, {.pattern = "^[a-z]+(_[a-z]+)*$"}),
        Member("message", &R::Message, kOmit),
        Member("more_info", &R::MoreInfo, kOmit, {.pattern = kUrlPattern}),
        Member("target", &R::Target, kOmit),
    };
  }
  bool operator==(const QnerrorErrorsItems0& o) const {
    return Code == o.Code && Message == o.Message && MoreInfo == o.MoreInfo && Target == o.Target;
  }
};

// The error body. Its text is each item's text followed by a line break,
// then "Trace ID: " with the trace and a line break; it is never empty.
struct Qnerror : sdk::ErrorRecord, ModelMethods<Qnerror> {
  std::optional<std::vector<QnerrorErrorsItems0>> Errors;
  std::string Trace;

  std::string Error() const;
  std::string Text() const override { return Error(); }

  static constexpr std::string_view kTypeName = "Qnerror";
  static constexpr auto Fields() {
    using R = Qnerror;
    return std::tuple{
        Member("errors", &R::Errors, kAlways, {.required = true}),
        Member("trace", &R::Trace, kOmit, {.pattern = "^[a-zA-Z0-9_-]+$"}),
    };
  }
  bool operator==(const Qnerror& o) const { return Errors == o.Errors && Trace == o.Trace; }
};

QN_MODEL_CODEC(extern, QnerrorErrorsItems0Target);
QN_MODEL_CODEC(extern, QnerrorErrorsItems0);
QN_MODEL_CODEC(extern, Qnerror);

}  // namespace qn::client::models
