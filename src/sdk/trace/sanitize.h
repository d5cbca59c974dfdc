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
// - the password of a URL's user information (scheme://user:password@host),
//   up to the URL's last "@" (a password may hold "/", "?", "#" or "@");
// - password, token, apikey, api_key, passcode and secret form and query
//   values (a parameter whose name ends in one of them), up to the next
//   blank, quote, "&", ",", ";" or line break (a quoted value: to its
//   closing quote);
// - JSON string members whose names hold password, token, apikey, api_key,
//   passcode or secret (not when an underscore follows the word), with
//   blanks around the colon, escaped quotes in the value, and a value cut
//   off before its closing quote;
// - after "Basic", a value shaped like a Basic credential (base64 of
//   "user:secret"); after "Bearer", a token-shaped value (a JWT's three
//   dot-separated parts, or 20 characters or more of the token alphabet);
// - every value made known through MaskValue or MaskSecret, wherever it
//   stands, also with any of its characters percent-encoded or escaped as
//   in a JSON string (\u002e, \/).
// Masking a masked text again changes nothing.
std::string Sanitize(std::string_view text);

// Values shorter than this are never masked by value: they could be words.
inline constexpr size_t kShortestMaskedValue = 8;

// Makes a secret known by value (the session's own access and refresh
// tokens): from now on Sanitize and MaskKnownValues mask it wherever it
// appears. A token text may carry its type word ("Bearer <token>"); the
// token itself is what is masked.
void MaskValue(std::string_view token);

// Makes a secret known by value as it is, blanks and all (a proxy password).
void MaskSecret(std::string_view secret);

// Makes a secret known by value where `before` and `after` stand around it,
// whatever its length: a short password inside its URL's user information
// ("alice:", "@"), which by itself could be a word.
void MaskSecretBetween(std::string_view before, std::string_view secret, std::string_view after);

// Masks the values made known by value, and nothing else.
std::string MaskKnownValues(std::string text);

}  // namespace qn::sdk::trace
