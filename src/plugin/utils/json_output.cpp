/*
 * Decides whether a command prints JSON and writes finished JSON text to the user's output,
 * telling the caller whether it got through.
 */
#include "plugin/utils/json_output.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "sdk/trace/printer.h"

namespace qn::plugin::utils {

std::string GetOutputFormat(const sdk::cli::Invocation& invocation) { return invocation.String("output"); }

bool IsJSONFormat(std::string_view format) {
  constexpr std::string_view kJSON = "json";
  if (format.size() != kJSON.size()) return false;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kJSON[i]) return false;
  }
  return true;
}

bool WriteJSONText(const std::string& text, sdk::terminal::UI& ui) {
  std::ostream& out = ui.Writer();
  // Cleared so that a value left by an earlier call is not reported as the cause of this write's
  // failure.
  errno = 0;
  out << text;
  out.flush();
  if (!out) {
    sdk::trace::Logger().Println(std::string("Unable to write JSON response:\n") +
                                 (errno != 0 ? std::strerror(errno) : "write error"));
    // The error state would otherwise make later writes to this stream fail as well.
    out.clear();
    return false;
  }
  return true;
}

}  // namespace qn::plugin::utils
