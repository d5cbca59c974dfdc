// The one JSON writer for the system's exact output forms: compact or indented
// by any number of blanks, members in the order the value holds them, null and
// [] kept apart, "<", ">" and "&" written as \u003c, \u003e and \u0026, control
// characters and U+2028/U+2029 escaped, invalid UTF-8 written as \ufffd,
// integers in plain decimal and floating-point numbers in the shortest form
// that reads back exactly. Values are built with nlohmann::ordered_json (member
// order as inserted) or nlohmann::json (members sorted by key).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace qn::sdk::json {

using Value = nlohmann::ordered_json;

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
