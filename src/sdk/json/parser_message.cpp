#include "sdk/json/parser_message.h"

#include "sdk/text/failure_value.h"

namespace qn::sdk::json {

std::string ParserMessage(std::string_view what, LastRead last_read) {
  if (size_t end = what.find("] "); what.starts_with("[json.exception.") && end != std::string_view::npos) {
    what.remove_prefix(end + 2);
  }
  // The parser quotes the text it read last, which may be a token cut off in
  // the middle.
  if (size_t quoted = what.find("; last read: "); last_read == LastRead::kDropped && quoted != std::string_view::npos) {
    what = what.substr(0, quoted);
  }
  // The quoted text ('1e400', the last read) is the reply's own and may be
  // of any length: it is cut.
  const size_t open = what.find('\'');
  const size_t close = what.rfind('\'');
  if (open == std::string_view::npos || close == open) return std::string(what);
  return std::string(what.substr(0, open + 1)) + text::CutValue(what.substr(open + 1, close - open - 1)) +
         std::string(what.substr(close));
}

}  // namespace qn::sdk::json
