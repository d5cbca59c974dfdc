// The one reader of the SDK's own JSON: the host's configuration files, the
// plugin's settings and the identity services' replies. (The service's
// records have their own decoder in the client.) Text is parsed into values
// that keep their members in the order read, and a syntax error is worded
// one way: "not valid JSON: " and the parser's message without the text it
// read last, which may be part of a secret.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/error.h"
#include "sdk/json/writer.h"

namespace qn::sdk::json {

// "not valid JSON: " and where and what went wrong.
std::string SyntaxErrorText(const nlohmann::json::exception& e);

// Parses `content` as one JSON value; the whole text must be that value.
Result<Value> Parse(std::string_view content);

// Parses `content` as one JSON object.
Result<Value> ParseObject(std::string_view content);

// "a string", "an object", ... for messages.
std::string KindName(const Value& value);

}  // namespace qn::sdk::json
