// The JSON parser's message as the system shows it: without the library's
// "[json.exception.parse_error.101] " tag, and for the system's own files
// without the text the parser read last, which may be part of a secret.
#pragma once

#include <string>
#include <string_view>

namespace qn::sdk::json {

enum class LastRead {
  kKept,     // a reply of the service: the text shows where it went wrong
  kDropped,  // the host's files, the plugin's settings, identity replies
};

std::string ParserMessage(std::string_view what, LastRead last_read);

}  // namespace qn::sdk::json
