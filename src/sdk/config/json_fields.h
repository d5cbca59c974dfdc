// Decoding JSON objects into typed records the way the host's files and the
// identity services' replies are read: each member goes to the field of the same name, else to the first
// field whose name matches ignoring ASCII letter case; members that match no
// field are ignored; a JSON null leaves its field as it is; a value of the
// wrong JSON type fails the whole decode.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace qn::sdk::config {

using JsonIn = nlohmann::ordered_json;  // members in file order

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
  std::function<Status(const JsonIn&)> decode;  // never called with null
};

// The parser's message without its library prefix and without the text it
// read last (which may be part of a secret).
std::string JsonErrorText(const nlohmann::json::exception& e);

// Parses `content` as one JSON object.
Result<JsonIn> ParseObject(std::string_view content);

// Applies `fields` to the members of `object`. The caller decodes into a
// copy of its record so that a failure leaves the record untouched.
Status DecodeFields(const JsonIn& object, std::initializer_list<Field> fields);

// DecodeFields for a value that should be an object: null decodes to
// nothing (every field keeps its value), any other kind of value fails.
Status DecodeObject(const JsonIn& value, std::initializer_list<Field> fields);

Field StringField(std::string_view key, std::string& target);
Field BoolField(std::string_view key, bool& target);
Field Int32Field(std::string_view key, std::int32_t& target);
Field Int64Field(std::string_view key, std::int64_t& target);
Field Uint64Field(std::string_view key, std::uint64_t& target);
// A nested record; `decode` receives the member, known to be an object.
Field ObjectField(std::string_view key, std::function<Status(const JsonIn&)> decode);

// "a string", "an object", ... for messages.
std::string JsonKindName(const JsonIn& value);

}  // namespace qn::sdk::config
