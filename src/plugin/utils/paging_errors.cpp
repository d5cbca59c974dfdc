// The translated reasons for which a list stops early. Kept apart from the
// link parsing, which needs no catalogue.
#include "plugin/i18n/translate.h"
#include "plugin/utils/pagination.h"

namespace qn::plugin::utils {

sdk::Error RepeatedPageError() {
  return sdk::Error(i18n::T("The service sent a link to a page that was already read; the list was stopped."));
}

sdk::Error TooManyPagesError() {
  return sdk::Error(
      i18n::T("The list has more than {{.Count}} pages; it was stopped.", {{"Count", std::to_string(kMaxPages)}}));
}

sdk::Error ListTooLargeError(std::size_t max_bytes) {
  return sdk::Error(
      i18n::T("The list is larger than {{.Size}} MiB; it was stopped.", {{"Size", std::to_string(max_bytes >> 20)}}));
}

}  // namespace qn::plugin::utils
