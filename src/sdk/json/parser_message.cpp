#include "sdk/json/parser_message.h"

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
  return std::string(what);
}

}  // namespace qn::sdk::json
