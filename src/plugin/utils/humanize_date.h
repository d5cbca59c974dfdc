// Service timestamps as tables show them: in the machine's local time zone.
#pragma once

#include <string>
#include <string_view>

namespace qn::plugin::utils {

// "1970-01-01T00:00:00.000Z" (the service's "never") becomes "-". A UTC
// timestamp YYYY-MM-DDTHH:MM:SS[.f{1,9}]Z becomes the same instant in local
// time, e.g. 2020-03-04T06:06:07.89+01:00: the fraction truncated to
// milliseconds without trailing zeros, the offset always numeric (+00:00,
// never Z). Any other text is returned unchanged (and noted in the trace).
std::string HumanizeDate(std::string_view date);

}  // namespace qn::plugin::utils
