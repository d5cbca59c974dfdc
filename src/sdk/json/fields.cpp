/*
 * Binds record members to JSON keys through closures and runs a table of such fields in both
 * directions. Decoding either walks a finished document or takes the quick reader's events as they
 * arrive; both look a member up in the same way and hand its value to the field's decode closure.
 * The closures hold references to the bound members and views of the keys, so the record and the
 * key text must outlive the table. Decoding stores values as it goes, so a failure leaves earlier
 * members already changed.
 */
#include "sdk/json/fields.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "sdk/json/fast_reader.h"

namespace qn::sdk::json {
namespace {

// Only A to Z are folded, so bytes of 0x80 and above must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The exact pass covers the whole table first: with fields "ID" and "id", a member "id" takes the
// second, while "Id" falls to the first. The result points into the table, which must not change
// while it is held.
const Field* FindField(const Fields& fields, std::string_view name) {
  for (const auto& field : fields) {
    if (field.key == name) return &field;
  }
  for (const auto& field : fields) {
    if (EqualIgnoringCase(field.key, name)) return &field;
  }
  return nullptr;
}

std::unexpected<Error> WrongType(std::string_view key, const char* expected, const Value& got) {
  return Fail(FieldTypeError(std::string(key), expected, KindName(got)));
}

// Encodes the bound member as it is.
template <class T>
std::function<std::optional<Value>()> Encoder(const T& target) {
  return [&target]() -> std::optional<Value> { return Value(target); };
}

template <class Int>
Field IntegerField(std::string_view key, Int& target, const char* expected) {
  auto decode = [key, &target, expected](const Value& value) -> Status {
    if (value.is_number_unsigned()) {
      auto n = value.get<std::uint64_t>();
      // For a 32-bit target 2147483647 passes and 2147483648 is refused before the cast could wrap
      // it.
      if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return WrongType(key, expected, value);
      target = static_cast<Int>(n);
      return {};
    }
    // The library counts unsigned values as integers too, so the unsigned case has to come first;
    // otherwise a value above the signed 64-bit maximum would be read here as negative.
    if (value.is_number_integer()) {
      auto n = value.get<std::int64_t>();
      if constexpr (std::is_signed_v<Int>) {
        if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) {
          return WrongType(key, expected, value);
        }
      } else {
        if (n < 0) return WrongType(key, expected, value);
      }
      target = static_cast<Int>(n);
      return {};
    }
    return WrongType(key, expected, value);
  };
  return {key, decode, Encoder(target)};
}

// The quick reader's events applied to the fields as they come: a member
// given as a scalar is decoded on the spot, one given as an object or an
// array is built first, with the document builder the full parser uses.
class FieldsDecoder {
 public:
  explicit FieldsDecoder(const Fields& fields) : fields_(fields) {}

  void null() {
    // The comma with void() drops the builder's bool result, since these handlers return nothing.
    if (nested_) return nested_->null(), void();
    Scalar(Value());  // a null leaves its field as it is
  }
  void boolean(bool value) {
    if (nested_) return nested_->boolean(value), void();
    Scalar(Value(value));
  }
  void number_integer(std::int64_t value) {
    if (nested_) return nested_->number_integer(value), void();
    Scalar(Value(value));
  }
  void number_unsigned(std::uint64_t value) {
    if (nested_) return nested_->number_unsigned(value), void();
    Scalar(Value(value));
  }
  void number_float(double value, const std::string& text) {
    if (nested_) return nested_->number_float(value, text), void();
    Scalar(Value(value));
  }
  void string(std::string_view value) {
    if (nested_) return nested_->string(Scratch(value)), void();
    // Only a member of a field is worth its copy.
    Scalar(depth_ == 1 && field_ != nullptr ? Value(value) : Value(Value::value_t::string));
  }
  void key(std::string_view name) {
    if (nested_) return nested_->key(Scratch(name)), void();
    // Keys deeper inside a member that matched no field are passed over, so field_ stays null
    // until the next key at the top level.
    if (depth_ != 1) return;
    field_ = FindField(fields_, name);
    if (field_ == nullptr) return;
    // Two members for one field: the document keeps them in an order of
    // its own, and that order decides the value.
    if (std::find(taken_.begin(), taken_.end(), field_) != taken_.end()) failed_ = true;
    taken_.push_back(field_);
  }
  void start_object(std::size_t size) { Open(size, true); }
  void start_array(std::size_t size) { Open(size, false); }
  void end_object() { Close(true); }
  void end_array() { Close(false); }

  bool Decoded() const { return object_ && !failed_; }

 private:
  void Scalar(const Value& value) {
    if (depth_ == 0) {
      failed_ = true;  // a document that is no object
      return;
    }
    // Scalars inside an unmatched object or array arrive at depth 2 or more and are dropped here.
    if (depth_ != 1 || field_ == nullptr || value.is_null() || !field_->decode) return;
    if (!field_->decode(value)) failed_ = true;
  }

  // Depth counts the containers already open, so a member's own value opens at depth 1. Only there
  // is a builder created, and only for a matched field; it then receives this opening event and
  // all up to the matching close.
  void Open(std::size_t size, bool object) {
    if (depth_ == 0) {
      if (object) {
        object_ = true;
      } else {
        failed_ = true;
      }
    } else if (depth_ == 1 && field_ != nullptr) {
      nested_value_ = Value();
      nested_.emplace(nested_value_, /*allow_exceptions=*/false);
    }
    if (nested_) object ? nested_->start_object(size) : nested_->start_array(size);
    ++depth_;
  }

  void Close(bool object) {
    --depth_;
    if (!nested_) return;
    object ? nested_->end_object() : nested_->end_array();
    // For {"a":{"b":[1]}} with a field "a", closing the array brings the depth to 2 and building
    // goes on; closing the inner object brings it to 1, and the value is complete.
    if (depth_ != 1) return;
    nested_.reset();
    // field_ is still the member's field, because keys go to the builder while one is active.
    if (field_->decode && !field_->decode(nested_value_)) failed_ = true;
  }

  // The builder takes its text as a modifiable std::string, which a view cannot supply; one buffer
  // is reused for each call.
  std::string& Scratch(std::string_view text) {
    scratch_.assign(text);
    return scratch_;
  }

  const Fields& fields_;
  int depth_ = 0;
  bool object_ = false;
  bool failed_ = false;
  const Field* field_ = nullptr;  // the field of the member being read
  std::vector<const Field*> taken_;
  // The builder writes into this value by reference, so it is declared first and outlives the
  // builder.
  Value nested_value_;
  std::optional<nlohmann::detail::json_sax_dom_parser<Value>> nested_;
  std::string scratch_;
};

}  // namespace

// Stops at the first refused value. When two members match one field, such as "Name" and "name",
// the one walked later overwrites the other.
Status DecodeFields(const Value& object, const Fields& fields) {
  for (const auto& [name, value] : object.items()) {
    const Field* field = FindField(fields, name);
    if (field == nullptr || value.is_null() || !field->decode) continue;
    if (auto decoded = field->decode(value); !decoded) return decoded;
  }
  return {};
}

bool DecodeFieldsQuickly(std::string_view text, const Fields& fields) {
  FieldsDecoder decoder(fields);
  // A refused value does not stop the reading; it is remembered and turns the answer false at the
  // end.
  return FastJsonReader(text, decoder).Read() && decoder.Decoded();
}

Status DecodeObject(const Value& value, const Fields& fields) {
  if (value.is_null()) return {};
  if (!value.is_object()) return Fail("expected a JSON object, got " + KindName(value));
  return DecodeFields(value, fields);
}

Value EncodeFields(const Fields& fields) {
  Value out = Value::object();
  for (const auto& field : fields) {
    if (!field.encode) continue;
    // An empty optional leaves the member out altogether, which differs from writing a null.
    if (auto member = field.encode()) out[std::string(field.key)] = std::move(*member);
  }
  return out;
}

Field StringField(std::string_view key, std::string& target) {
  auto decode = [key, &target](const Value& value) -> Status {
    if (!value.is_string()) return WrongType(key, "a string", value);
    target = value.get_ref<const std::string&>();
    return {};
  };
  return {key, decode, Encoder(target)};
}

Field BoolField(std::string_view key, bool& target) {
  auto decode = [key, &target](const Value& value) -> Status {
    if (!value.is_boolean()) return WrongType(key, "a boolean", value);
    target = value.get<bool>();
    return {};
  };
  return {key, decode, Encoder(target)};
}

Field Int32Field(std::string_view key, std::int32_t& target) { return IntegerField(key, target, "a 32-bit integer"); }
Field Int64Field(std::string_view key, std::int64_t& target) { return IntegerField(key, target, "a 64-bit integer"); }
Field Uint64Field(std::string_view key, std::uint64_t& target) {
  return IntegerField(key, target, "an unsigned integer");
}

Field ObjectField(std::string_view key, Fields fields) {
  // Both closures share one table, so copying the field does not copy the nested fields.
  auto shared = std::make_shared<const Fields>(std::move(fields));
  auto decode = [key, shared](const Value& value) -> Status {
    if (!value.is_object()) return WrongType(key, "an object", value);
    auto decoded = DecodeFields(value, *shared);
    if (!decoded) {
      // Each level puts its own key in front: a type error at "Port" inside "Server" inside "Host"
      // ends up as "Host.Server.Port". Other errors pass through unchanged.
      if (const auto* inner = decoded.error().As<FieldTypeError>()) return Fail(inner->Within(key));
    }
    return decoded;
  };
  return {key, decode, [shared]() -> std::optional<Value> { return EncodeFields(*shared); }};
}

Field OmittedWhen(Field field, std::function<bool()> omit) {
  // The old encoder is moved into the closure before the closure replaces it. It must not be
  // empty, as it is called whenever omit answers false; omit is asked anew at each encoding, and
  // decoding is unaffected.
  field.encode = [encode = std::move(field.encode), omit = std::move(omit)]() -> std::optional<Value> {
    if (omit()) return std::nullopt;
    return encode();
  };
  return field;
}

}  // namespace qn::sdk::json
