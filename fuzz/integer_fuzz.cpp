// Reads arbitrary text as a C integer and holds the outcome against the C
// library's own reading (strtoll, base 0): a number exactly when strtoll
// takes all of the text without going out of range and without skipping
// blanks ahead of it, and then the same number.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sdk/text/integer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = qn::sdk::text::ParseCInteger(text);

  errno = 0;
  char* end = nullptr;
  const long long expected = std::strtoll(text.c_str(), &end, 0);
  const bool whole = !text.empty() && end == text.c_str() + text.size() && errno != ERANGE &&
                     std::isspace(static_cast<unsigned char>(text[0])) == 0;
  if (parsed.has_value() != whole || (parsed && *parsed != expected)) {
    std::fprintf(stderr, "'%s': read as %s, strtoll %s %lld\n", text.c_str(),
                 parsed ? std::to_string(*parsed).c_str() : "nothing", whole ? "reads" : "refuses", expected);
    std::abort();
  }
  return 0;
}
