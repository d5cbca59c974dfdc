// Feeds arbitrary link texts to the paging routine that takes the next
// page's start token from a list reply's next link. Besides crashes it
// checks that a link without any "start" parameter never yields a token.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plugin/utils/pagination.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string href(reinterpret_cast<const char*>(bytes), size);
  qn::client::models::PageLink link;
  link.Href = href;
  std::string start = qn::plugin::utils::GetNext(link);
  if (!start.empty() && href.find("start") == std::string::npos) std::abort();
  return 0;
}
