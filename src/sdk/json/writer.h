// The one JSON writer for the system's exact output forms: compact or indented
// by any number of blanks, members in the order the value holds them, null and
// [] kept apart, "<", ">" and "&" written as \u003c, \u003e and \u0026, control
// characters (C1 ones too, U+0080 to U+009F) and U+2028/U+2029 escaped, invalid UTF-8 written as \ufffd,
// integers in plain decimal and floating-point numbers in the shortest form
// that reads back exactly. Values are built with nlohmann::ordered_json (member
// order as inserted) or nlohmann::json (members sorted by key), or written
// token by token with a Writer, which builds no value at all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace qn::sdk::json {

using Value = nlohmann::ordered_json;

// Writes JSON token by token straight into `out`, in the forms Write uses:
// compact (indent 0) or indented, "[]" and "{}" for empty containers. The
// caller keeps the calls balanced and puts a Key before each member's value.
class Writer {
 public:
  explicit Writer(std::string& out, int indent = 0) : out_(out), indent_(indent < 0 ? 0 : indent) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  void Key(std::string_view name);
  // A member name that needs no escapes (see IsPlainKey), given as the
  // indented form writes it: quoted, with its colon and one blank.
  void PlainKey(std::string_view written);
  // A whole member: a PlainKey and a string value.
  void PlainKeyString(std::string_view written, std::string_view text);
  void String(std::string_view text);
  void Int(std::int64_t number);
  void Uint(std::uint64_t number);
  void Bool(bool value);
  void Null();
  // A finite number, in FormatFloat's form.
  void Float(double number);

 private:
  void BeforeValue();
  // A comma when asked, a line break and the indent of the current depth.
  void NewLine(bool comma);
  void Open(char bracket);
  void Close(char bracket);
  // A PlainKey, and the quoted text when given (text needing no escapes).
  void PlainMember(std::string_view written, const std::string_view* plain_text);

  std::string& out_;
  int indent_;
  std::vector<char> empty_;  // one per open container: nothing written in it yet
  bool after_key_ = false;
};

// A member name the writer puts out as it stands: printable ASCII without
// the characters it escapes.
constexpr bool IsPlainKey(std::string_view name) {
  for (char c : name) {
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&') return false;
  }
  return true;
}

// indent == 0 writes the compact form; otherwise each nesting level is
// indented by that many blanks and members read `"name": value`.
// Fails only for NaN and infinite numbers, which JSON cannot carry, and for
// values nested more than 10000 levels deep.
Result<std::string> Write(const nlohmann::ordered_json& value, int indent = 0);
Result<std::string> Write(const nlohmann::json& value, int indent = 0);

// Appends `text` as a quoted JSON string with the escapes above.
void AppendQuoted(std::string& out, std::string_view text);

// The shortest decimal form of `number` that reads back to the same double,
// without an exponent for magnitudes from 1e-6 up to 1e21.
std::string FormatFloat(double number);

}  // namespace qn::sdk::json
