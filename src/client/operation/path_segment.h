// Path parameter values go into a URL as exactly one path segment.
#pragma once

#include <string>
#include <string_view>

namespace qn::client::operation {

// Percent-encodes `value` so that it stays one segment: everything but
// letters, digits, "-_.~" and "$&+:=@" is escaped ("/", "?", "%", ";", ","
// and blanks included). A value that is all dots ("." or "..") has its dots
// escaped too, so that no URL normalisation on the way can read it as a
// step to the current or the parent folder.
std::string EscapePathSegment(std::string_view value);

}  // namespace qn::client::operation
