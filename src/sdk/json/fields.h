// Records of the SDK's own JSON described once, as a table of fields that
// serves both directions. A field names its key and the member of the record
// it is bound to:
//
//   json::Fields AccountFields(Account& a) {
//     return {json::StringField("GUID", a.GUID), json::StringField("Name", a.Name)};
//   }
//
// Decoding reads the host's files and the identity services' replies: each
// member goes to the field of the same name, else to the first field whose
// name matches ignoring ASCII letter case; members that match no field are
// ignored; a JSON null leaves its field as it is; a value of the wrong JSON
// type fails the whole decode. Encoding writes every field in table order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/error.h"
#include "sdk/json/reader.h"

namespace qn::sdk::json {

// A member of the wrong JSON type; `Key` is the dotted path from the top.
class FieldTypeError : public ErrorRecord {
 public:
  FieldTypeError(std::string key, std::string expected, std::string got)
      : key_(std::move(key)), expected_(std::move(expected)), got_(std::move(got)) {}
  std::string Text() const override {
    return "key \"" + key_ + "\" holds " + got_ + ", expected " + expected_;
  }
  const std::string& Key() const { return key_; }
  FieldTypeError Within(std::string_view parent) const {
    return FieldTypeError(std::string(parent) + "." + key_, expected_, got_);
  }

 private:
  std::string key_;
  std::string expected_;
  std::string got_;
};

struct Field {
  std::string_view key;
  std::function<Status(const Value&)> decode;    // never called with null
  std::function<std::optional<Value>()> encode;  // none: the member is left out
};

using Fields = std::vector<Field>;

// Applies `fields` to the members of `object`. The caller decodes into a
// copy of its record so that a failure leaves the record untouched.
Status DecodeFields(const Value& object, const Fields& fields);

// DecodeFields straight from the text of an object, without building its
// document (only a member's nested object or array is built, for its field):
// true when the text was read and every field took its member. False
// whenever the whole document might decode differently, or with a failure
// (the quick reader gave up, the text is no object, a field refused its
// value, a field was given two members), so that the caller decodes the
// document in full and words its failure exactly; `fields` may then have
// taken part of the members.
bool DecodeFieldsQuickly(std::string_view text, const Fields& fields);

// DecodeFields for a value that should be an object: null decodes to
// nothing (every field keeps its value), any other kind of value fails.
Status DecodeObject(const Value& value, const Fields& fields);

// The object of `fields`, members in table order.
Value EncodeFields(const Fields& fields);

Field StringField(std::string_view key, std::string& target);
Field BoolField(std::string_view key, bool& target);
Field Int32Field(std::string_view key, std::int32_t& target);
Field Int64Field(std::string_view key, std::int64_t& target);
Field Uint64Field(std::string_view key, std::uint64_t& target);
// A nested record: decoded from an object (a type error inside it names
// the path through `key`), encoded as one.
Field ObjectField(std::string_view key, Fields fields);

// The field, its member left out of the encoding whenever `omit` says so.
Field OmittedWhen(Field field, std::function<bool()> omit);

}  // namespace qn::sdk::json
