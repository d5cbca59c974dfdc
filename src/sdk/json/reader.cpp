/*
 * Turns the JSON library's exceptions and unexpected top-level kinds into failed Results, so
 * callers handle both the same way. KindName supplies the wording, here and for the type errors of
 * the field decoders.
 */
#include "sdk/json/reader.h"

#include "sdk/json/parser_message.h"

namespace qn::sdk::json {

std::string SyntaxErrorText(const nlohmann::json::exception& e) {
  return "not valid JSON: " + ParserMessage(e.what(), LastRead::kDropped);
}

Result<Value> Parse(std::string_view content) {
  try {
    return Value::parse(content.begin(), content.end());
  } catch (const nlohmann::json::exception& e) {
    return Fail(SyntaxErrorText(e));
  }
}

Result<Value> ParseObject(std::string_view content) {
  auto parsed = Parse(content);
  // A syntax error passes through as it is; valid text such as [] fails with "the content is an
  // array, not a JSON object".
  if (parsed && !parsed->is_object()) return Fail("the content is " + KindName(*parsed) + ", not a JSON object");
  return parsed;
}

std::string KindName(const Value& value) {
  switch (value.type()) {
    case Value::value_t::null: return "null";
    case Value::value_t::boolean: return "a boolean";
    case Value::value_t::string: return "a string";
    case Value::value_t::array: return "an array";
    case Value::value_t::object: return "an object";
    // The parser goes by spelling, so 1.0 counts as a float although its value is whole.
    case Value::value_t::number_float: return "a number with a fraction or an exponent";
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned: return "an integer out of range";
    default: return "an unsupported value";
  }
}

}  // namespace qn::sdk::json
