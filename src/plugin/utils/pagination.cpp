#include "plugin/utils/pagination.h"

#include "plugin/i18n/translate.h"
#include "sdk/rest/request.h"
#include "sdk/rest/url_values.h"

namespace qn::plugin::utils {

std::string GetNext(const std::optional<client::models::PageLink>& next) {
  if (!next) return "";
  if (!sdk::rest::ValidateURL(next->Href)) return "";
  std::string_view href = next->Href;
  href = href.substr(0, href.find('#'));
  size_t question = href.find('?');
  if (question == std::string_view::npos) return "";
  std::string_view query = href.substr(question + 1);
  sdk::rest::Values values = sdk::rest::ParseQuery(query);
  auto start = values.find("start");
  if (start == values.end() || start->second.empty()) return "";
  return start->second.front();
}

sdk::Error RepeatedPageError() {
  return sdk::Error(i18n::T("The service sent a link to a page that was already read; the list was stopped."));
}

sdk::Error TooManyPagesError() {
  return sdk::Error(
      i18n::T("The list has more than {{.Count}} pages; it was stopped.", {{"Count", std::to_string(kMaxPages)}}));
}

}  // namespace qn::plugin::utils
