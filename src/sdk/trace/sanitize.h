// Credential masking of everything that may hold a secret on its way to a
// trace, an error text or the terminal.
#pragma once

#include <string>
#include <string_view>

namespace qn::sdk::trace {

// The mask text that replaces credentials.
inline constexpr std::string_view kPrivateDataPlaceholder = "[PRIVATE DATA HIDDEN]";

// Masks credentials in a text (an HTTP dump, an error reply, a message):
// - the values of the header lines Authorization, Proxy-Authorization,
//   X-Auth*, Cookie and Set-Cookie (names in any letter case);
// - password, token, apikey, api_key, passcode and secret form and query
//   values (a parameter whose name ends in one of them), up to the next "&"
//   or the end of the text;
// - JSON string members whose names hold password, token, apikey, api_key,
//   passcode or secret (not when an underscore follows the word), with
//   blanks around the colon, escaped quotes in the value, and a value cut
//   off before its closing quote;
// - the credential after "Basic" or "Bearer" anywhere in the text.
std::string Sanitize(std::string_view text);

}  // namespace qn::sdk::trace
