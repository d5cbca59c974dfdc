// How the service's records become JSON and back. Each record lists its
// members once, in the order they are written, as a table of Field entries
// (key, member, omit mark, constraints); decoding, encoding and validation
// walk that table, so every record follows the same rules:
//
// - Encoding writes the members in table order. A member marked omit is left
//   out when empty (empty text, 0, false, an absent record or list); other
//   members are always written, an absent list as null. A date-time is always
//   written. An optional integer or boolean (std::optional<std::int64_t>,
//   std::optional<bool>) is left out only when absent, so 0 and false are kept.
// - Decoding ignores members the record does not know, leaves missing members
//   empty, treats JSON null as empty, and fails as a whole on a member of the
//   wrong JSON type or an unreadable date-time, anywhere in the tree. A record
//   is only ever returned complete.
// - Validation checks the members in table order and collects every failure.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/models/date_time.h"
#include "client/models/stream_decoder.h"
#include "client/models/validation.h"
#include "sdk/error.h"
#include "sdk/json/writer.h"

namespace qn::client::models {

inline constexpr bool kOmit = true;     // left out when empty
inline constexpr bool kAlways = false;  // always written

template <class R, class T>
struct Field {
  std::string_view key;
  T R::*member;
  bool omit;
  Rules rules;
};

template <class R, class T>
constexpr Field<R, T> Member(std::string_view key, T R::*member, bool omit, Rules rules = {}) {
  return {key, member, omit, rules};
}

// A record: a static Fields() table and a type name for error texts (the
// service's schema name, e.g. "GetGatewaysOKBody" for a GatewayPage: decoding
// errors have always shown it, so it does not follow the C++ name). A record
// may name a prefix for the member names in its validation failures
// (kValidationPrefix, e.g. "body").
template <class R>
concept Model = requires {
  R::Fields();
  { R::kTypeName } -> std::convertible_to<std::string_view>;
};

// A reply or file that does not decode into its record.
class DecodeError : public sdk::ErrorRecord {
 public:
  DecodeError(std::string type, std::string path, std::string problem)
      : type_(std::move(type)), path_(std::move(path)), problem_(std::move(problem)) {}
  std::string Text() const override;
  const std::string& Path() const { return path_; }  // e.g. gateways[2].created_at; empty for syntax errors

 private:
  std::string type_, path_, problem_;
};

// Parses JSON bytes (nesting at most 10000 deep); syntax errors and numbers
// out of range come back as a DecodeError naming `type`.
sdk::Result<nlohmann::json> ParseJson(std::string_view bytes, std::string_view type);

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// The ValueOps table of each member type (see stream_decoder.h): null is the
// empty value everywhere; integers are signed 64-bit; a date-time is a string
// in one of its text forms; a record is an object, a list of records an array.
template <class T>
struct OpsOf;

template <class T>
void SetEmpty(void* target) {
  *static_cast<T*>(target) = T{};
}

template <class T>
  requires std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::optional<std::int64_t>>
struct OpsOf<T> {
  static Step Number(void* target, const detail::Number& n) {
    if (n.kind == Number::Kind::kNegative) {
      *static_cast<T*>(target) = n.negative;
    } else if (n.kind == Number::Kind::kUnsigned && n.unsigned_ <= INT64_MAX) {
      *static_cast<T*>(target) = static_cast<std::int64_t>(n.unsigned_);
    } else {
      return std::unexpected(Mismatch("a 64-bit integer", "number " + NumberText(n)));
    }
    return {};
  }
  static constexpr ValueOps kOps{.want = "a 64-bit integer", .null = SetEmpty<T>, .number = Number};
};

template <>
struct OpsOf<std::string> {
  static Step String(void* target, std::string_view text) {
    auto& value = *static_cast<std::string*>(target);
    // A member is mostly read into an empty string, which an append fills at less cost.
    if (value.empty()) {
      value.append(text);
    } else {
      value.assign(text);
    }
    return {};
  }
  static constexpr ValueOps kOps{.want = "a string", .null = SetEmpty<std::string>, .string = String};
};

template <>
struct OpsOf<bool> {
  static Step Boolean(void* target, bool value) {
    *static_cast<bool*>(target) = value;
    return {};
  }
  static constexpr ValueOps kOps{.want = "a boolean", .null = SetEmpty<bool>, .boolean = Boolean};
};

template <>
struct OpsOf<std::optional<bool>> {
  static Step Boolean(void* target, bool value) {
    *static_cast<std::optional<bool>*>(target) = value;
    return {};
  }
  static constexpr ValueOps kOps{.want = "a boolean", .null = SetEmpty<std::optional<bool>>, .boolean = Boolean};
};

template <>
struct OpsOf<DateTime> {
  static Step String(void* target, std::string_view text) {
    auto parsed = DateTime::Parse(text);
    if (!parsed) return std::unexpected(Problem{"", parsed.error().Text()});
    *static_cast<DateTime*>(target) = *parsed;
    return {};
  }
  static constexpr ValueOps kOps{.want = "a date-time string", .null = SetEmpty<DateTime>, .string = String};
};

// A record's members, looked up by key.
template <Model R>
struct RecordTable {
  static constexpr auto kFields = R::Fields();
  static constexpr std::size_t kCount = std::tuple_size_v<decltype(kFields)>;

  static constexpr auto kKeys = [] {
    std::array<std::string_view, kCount> keys{};
    [&]<std::size_t... I>(std::index_sequence<I...>) { ((keys[I] = std::get<I>(kFields).key), ...); }(
        std::make_index_sequence<kCount>{});
    return keys;
  }();

  template <std::size_t I>
  static Slot MemberAt(void* record) {
    auto& value = static_cast<R*>(record)->*(std::get<I>(kFields).member);
    return {&value, &OpsOf<std::remove_cvref_t<decltype(value)>>::kOps};
  }
  static constexpr auto kMembers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Slot (*)(void*), kCount>{&MemberAt<I>...};
  }(std::make_index_sequence<kCount>{});

  static Slot Member(void* record, std::size_t index) { return kMembers[index](record); }
  static constexpr RecordOps kOps{kKeys, Member};
};

template <Model R>
struct OpsOf<R> {
  static void* BeginObject(void* target) {
    *static_cast<R*>(target) = R{};
    return target;
  }
  static constexpr ValueOps kOps{.want = "an object", .null = SetEmpty<R>, .begin_object = BeginObject,
                                 .record = &RecordTable<R>::kOps};
  // A record just made empty, as a list's new item is: an object goes into it as it is.
  static void* BeginEmptyObject(void* target) { return target; }
  static constexpr ValueOps kEmptyOps{
      .want = "an object", .null = SetEmpty<R>, .begin_object = BeginEmptyObject, .record = &RecordTable<R>::kOps};
};

template <Model R>
struct OpsOf<std::optional<R>> {
  static void* BeginObject(void* target) { return &static_cast<std::optional<R>*>(target)->emplace(); }
  static constexpr ValueOps kOps{.want = "an object", .null = SetEmpty<std::optional<R>>,
                                 .begin_object = BeginObject, .record = &RecordTable<R>::kOps};
};

template <Model R>
struct OpsOf<std::optional<std::vector<R>>> {
  // Room for a page of records at once: a list grows without moving them.
  static constexpr std::size_t kFirstRoom = 64;
  static void* BeginArray(void* target) {
    auto& list = static_cast<std::optional<std::vector<R>>*>(target)->emplace();
    list.reserve(kFirstRoom);
    return &list;
  }
  static Slot Append(void* list) { return {&static_cast<std::vector<R>*>(list)->emplace_back(), &OpsOf<R>::kEmptyOps}; }
  static constexpr ListOps kList{Append, kMaxDecodedListBytes / sizeof(R)};
  static constexpr ValueOps kOps{.want = "an array", .null = SetEmpty<std::optional<std::vector<R>>>,
                                 .begin_array = BeginArray, .list = &kList};
};

template <Model R>
void WriteRecord(const R& r, sdk::json::Writer& out);

// Member I of record R's name as the writer puts it out: quoted, with its
// colon and one blank. The names are fixed and need no escapes.
template <Model R, std::size_t I>
struct WrittenKey {
  static constexpr std::string_view kName = std::get<I>(RecordTable<R>::kFields).key;
  static_assert(sdk::json::IsPlainKey(kName), "a member name that needs escapes");
  static constexpr auto kText = [] {
    std::array<char, kName.size() + 4> text{};
    text[0] = '"';
    for (std::size_t i = 0; i < kName.size(); ++i) text[i + 1] = kName[i];
    text[kName.size() + 1] = '"';
    text[kName.size() + 2] = ':';
    text[kName.size() + 3] = ' ';
    return text;
  }();
  static constexpr std::string_view kWritten{kText.data(), kText.size()};
};

template <class T>
void WriteMember(sdk::json::Writer& out, std::string_view key, bool omit, const T& value) {
  if constexpr (std::is_same_v<T, DateTime>) {
    char written[DateTime::kMaxWritten];
    out.PlainKeyString(key, value.Write(written));
  } else if constexpr (std::is_same_v<T, std::optional<std::int64_t>>) {
    if (!value) return;
    out.PlainKey(key);
    out.Int(*value);
  } else if constexpr (std::is_same_v<T, std::optional<bool>>) {
    if (!value) return;
    out.PlainKey(key);
    out.Bool(*value);
  } else if constexpr (IsOptional<T>::value) {
    if (!value) {
      if (omit) return;
      out.PlainKey(key);
      out.Null();
    } else if constexpr (IsVector<typename T::value_type>::value) {
      out.PlainKey(key);
      out.BeginArray();
      for (const auto& item : *value) WriteRecord(item, out);
      out.EndArray();
    } else {
      out.PlainKey(key);
      WriteRecord(*value, out);
    }
  } else {
    if (omit && value == T{}) return;
    if constexpr (std::is_same_v<T, std::string>) {
      out.PlainKeyString(key, value);
    } else if constexpr (std::is_same_v<T, bool>) {
      out.PlainKey(key);
      out.Bool(value);
    } else {
      out.PlainKey(key);
      out.Int(value);
    }
  }
}

template <Model R, std::size_t... I>
void WriteMembers(const R& r, sdk::json::Writer& out, std::index_sequence<I...>) {
  using Table = RecordTable<R>;
  (WriteMember(out, WrittenKey<R, I>::kWritten, std::get<I>(Table::kFields).omit,
               r.*(std::get<I>(Table::kFields).member)),
   ...);
}

template <Model R>
void WriteRecord(const R& r, sdk::json::Writer& out) {
  out.BeginObject();
  WriteMembers(r, out, std::make_index_sequence<RecordTable<R>::kCount>{});
  out.EndObject();
}

template <Model R>
void ValidateRecord(const R& r, const FormatRegistry& formats, Failures& out);

template <class T>
void ValidateValue(const std::string& name, const T& value, const Rules& rules, const FormatRegistry& formats,
                   Failures& out) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (value.empty()) {
      if (rules.required) out.Required(name);
    } else {
      out.CheckText(name, value, rules, formats);
    }
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    if (value == 0) {
      if (rules.required) out.Required(name);
    } else {
      out.CheckInteger(name, value, rules);
    }
  } else if constexpr (std::is_same_v<T, DateTime>) {
    if (!value.IsZero()) out.CheckText(name, value.String(), rules, formats);
  } else if constexpr (IsOptional<T>::value) {
    if (!value) {
      if (rules.required) out.Required(name);
    } else if constexpr (std::is_same_v<T, std::optional<std::int64_t>>) {
      out.CheckInteger(name, *value, rules);
    } else if constexpr (std::is_same_v<T, std::optional<bool>>) {
      // a boolean has no constraint beyond being present
    } else if constexpr (IsVector<typename T::value_type>::value) {
      // A list stops at its first failing item.
      for (size_t i = 0; i < value->size(); ++i) {
        size_t mark = out.size();
        ValidateRecord((*value)[i], formats, out);
        if (out.size() > mark) {
          out.Nest(mark, name + "." + std::to_string(i));
          break;
        }
      }
    } else {
      size_t mark = out.size();
      ValidateRecord(*value, formats, out);
      out.Nest(mark, name);
    }
  }
}

template <Model R>
void ValidateRecord(const R& r, const FormatRegistry& formats, Failures& out) {
  std::string prefix;
  if constexpr (requires { R::kValidationPrefix; }) prefix = std::string(R::kValidationPrefix) + ".";
  std::apply(
      [&](const auto&... f) { (ValidateValue(prefix + std::string(f.key), r.*(f.member), f.rules, formats, out), ...); },
      R::Fields());
}

}  // namespace detail

namespace detail {
template <Model R>
sdk::Result<R> Decoded(R&& record, Step step) {
  if (!step) return sdk::Fail(DecodeError(std::string(R::kTypeName), step.error().path, step.error().text));
  return std::move(record);
}
}  // namespace detail

// Decodes a record from a parsed JSON value (either flavour of nlohmann).
template <Model R, class J>
  requires std::is_same_v<J, nlohmann::json> || std::is_same_v<J, nlohmann::ordered_json>
sdk::Result<R> Decode(const J& value) {
  R record{};
  auto step = detail::DecodeValue(value, {&record, &detail::OpsOf<R>::kOps});
  return detail::Decoded(std::move(record), std::move(step));
}

// Decodes a record from JSON bytes, as the parser reads them.
template <Model R>
sdk::Result<R> Decode(std::string_view bytes) {
  R record{};
  auto step = detail::DecodeText(bytes, {&record, &detail::OpsOf<R>::kOps});
  return detail::Decoded(std::move(record), std::move(step));
}

// Writes the record's JSON form into `out`, as a value where `out` expects one.
template <Model R>
void Write(const R& record, sdk::json::Writer& out) {
  detail::WriteRecord(record, out);
}

// The record's JSON text, compact (indent 0) or indented by `indent` blanks.
// Records hold no floating-point numbers, so writing cannot fail; the result
// keeps the form of the other writers.
template <Model R>
sdk::Result<std::string> Marshal(const R& record, int indent = 0) {
  std::string text;
  sdk::json::Writer out(text, indent);
  detail::WriteRecord(record, out);
  return text;
}

template <Model R>
sdk::Status Validate(const R& record, const FormatRegistry& formats = DefaultFormats()) {
  Failures failures;
  detail::ValidateRecord(record, formats, failures);
  return failures.Result();
}

// The operations every record offers as members.
template <class D>
struct ModelMethods {
  sdk::Result<std::string> MarshalBinary() const { return models::Marshal(Self()); }

  // Replaces the whole record, and only when `bytes` decode without error.
  sdk::Status UnmarshalBinary(std::string_view bytes) {
    auto decoded = models::Decode<D>(bytes);
    if (!decoded) return std::unexpected(decoded.error());
    static_cast<D&>(*this) = std::move(*decoded);
    return {};
  }

  sdk::Status Validate(const FormatRegistry& formats = DefaultFormats()) const {
    return models::Validate(Self(), formats);
  }

  bool operator==(const ModelMethods&) const = default;

 private:
  const D& Self() const { return static_cast<const D&>(*this); }
};

// The codec of record R, declared `extern` in the record's header and
// instantiated once in the record's own .cpp, so that the files including the
// header do not instantiate the whole codec again:
//
//   QN_MODEL_CODEC(extern, Gateway);   // gateway.h
//   QN_MODEL_CODEC(, Gateway);         // gateway.cpp
#define QN_MODEL_CODEC(EXTERN, R)                                                                     \
  EXTERN template struct ModelMethods<R>;                                                             \
  EXTERN template sdk::Result<R> Decode<R>(std::string_view);                                         \
  EXTERN template sdk::Result<R> Decode<R, nlohmann::json>(const nlohmann::json&);                    \
  EXTERN template void Write<R>(const R&, sdk::json::Writer&);                                        \
  EXTERN template sdk::Result<std::string> Marshal<R>(const R&, int);                                 \
  EXTERN template sdk::Status Validate<R>(const R&, const FormatRegistry&)

}  // namespace qn::client::models
