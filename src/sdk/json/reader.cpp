#include "sdk/json/reader.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/json/fast_reader.h"
#include "sdk/json/parser_message.h"

namespace qn::sdk::json {
namespace {

// The quick reader's events, handed on to the full parser's own document
// builder, so that a value read either way is the same.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(Value& value) : builder_(value, /*allow_exceptions=*/false) {}
  void null() { builder_.null(); }
  void boolean(bool value) { builder_.boolean(value); }
  void number_integer(std::int64_t value) { builder_.number_integer(value); }
  void number_unsigned(std::uint64_t value) { builder_.number_unsigned(value); }
  void number_float(double value, const std::string& text) { builder_.number_float(value, text); }
  void string(std::string_view value) { builder_.string(Scratch(value)); }
  void key(std::string_view name) { builder_.key(Scratch(name)); }
  void start_object(std::size_t size) { builder_.start_object(size); }
  void end_object() { builder_.end_object(); }
  void start_array(std::size_t size) { builder_.start_array(size); }
  void end_array() { builder_.end_array(); }

 private:
  // The builder copies what it is given; one buffer serves every text.
  std::string& Scratch(std::string_view text) {
    scratch_.assign(text);
    return scratch_;
  }

  nlohmann::detail::json_sax_dom_parser<Value> builder_;
  std::string scratch_;
};

}  // namespace

std::string SyntaxErrorText(const nlohmann::json::exception& e) {
  return "not valid JSON: " + ParserMessage(e.what(), LastRead::kDropped);
}

Result<Value> Parse(std::string_view content) {
  {
    Value value;
    DocumentBuilder builder(value);
    if (FastJsonReader(content, builder).Read()) return value;
  }
  // What the quick reader leaves, the full parser reads again from the
  // start and words any error exactly.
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
