// Query strings and form bodies: name → values, encoded with names in
// ascending byte order and a space as "+".
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qn::sdk::rest {

using Values = std::map<std::string, std::vector<std::string>>;

// Percent-encodes everything but letters, digits and "-_.~"; a space becomes "+".
std::string QueryEscape(std::string_view text);

// "+" becomes a space and %XX its byte; false when an escape is malformed.
bool QueryUnescape(std::string_view text, std::string& out);

// name=value pairs joined by "&", names sorted, the values of one name in order.
std::string EncodeValues(const Values& values);

// The pairs of a query string; pairs with malformed escapes are skipped.
Values ParseQuery(std::string_view query);

}  // namespace qn::sdk::rest
