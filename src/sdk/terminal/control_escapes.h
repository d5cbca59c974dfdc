// Text from outside (a service reply, an error it sent) shown on a terminal
// in a form that cannot steer it: control characters become visible escapes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sdk/terminal/ui.h"

namespace qn::sdk::terminal {

enum class LineBreaks {
  kEscape,  // a line break is shown as \n too (a table cell: one line)
  kKeep,    // line breaks stay (a message of several lines)
};

// Every control character (U+0000 to U+001F, U+007F to U+009F) as a visible
// escape: \n, \r and \t by name, the others as \xNN (C0 and DEL) or \u00NN
// (C1); the characters that steer text without showing (format characters
// such as bidi overrides and isolates, zero-width characters and tags, and
// U+2028/U+2029) as \uNNNN or \UNNNNNNNN; every byte that is not valid
// UTF-8 as \xNN. Everything else, the backslash included, stays as it is:
// the joiners U+200C and U+200D and the soft hyphen too.
// The result is measured like any text.
std::string EscapeControls(std::string_view text, LineBreaks line_breaks = LineBreaks::kEscape);

// A trace shown on a terminal: EscapeControls with line breaks kept (a
// carriage return too, when a line break follows it, as HTTP lines end), and
// the plain colour sequences of the trace's own headings kept.
std::string EscapeTraceControls(std::string_view text);

// Adds a row of service data to a table, every cell through EscapeControls:
// a line break in a name neither adds a table line nor moves the columns.
void AddEscaped(Table& table, std::vector<std::string> row);

}  // namespace qn::sdk::terminal
