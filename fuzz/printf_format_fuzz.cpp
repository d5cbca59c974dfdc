// Feeds arbitrary formats to the printf-style filler of UI texts, with
// arguments of every kind it takes. Filling must never fail, whatever the
// verbs, flags, widths and precisions, and a format without "%" is copied.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/terminal/printf_format.h"

using qn::sdk::terminal::FillFormat;
using qn::sdk::terminal::FormatArg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // The first eight bytes seed the numbers; the rest is the format.
  uint64_t seed = 0;
  size_t used = size < 8 ? size : 8;
  std::memcpy(&seed, bytes, used);
  std::string_view format(reinterpret_cast<const char*>(bytes) + used, size - used);
  double real;
  std::memcpy(&real, &seed, sizeof real);
  const std::vector<FormatArg> args = {std::string(format.substr(0, 16)), static_cast<long long>(seed),
                                       static_cast<unsigned long long>(seed), real, (seed & 1) != 0};
  for (size_t count = 0; count <= args.size(); ++count) {
    std::string out = FillFormat(format, std::span<const FormatArg>(args.data(), count));
    if (format.find('%') == std::string_view::npos && out != format) std::abort();
  }
  return 0;
}
