/*
 * Extracts the token that ReadAllPages passes to its next fetch; an empty result ends the paging.
 */
#include "plugin/utils/pagination.h"

#include "sdk/rest/request.h"
#include "sdk/rest/url_values.h"

namespace qn::plugin::utils {

std::string GetNext(const std::optional<client::models::PageLink>& next) {
  if (!next) return "";
  if (!sdk::rest::ValidateURL(next->Href)) return "";
  std::string_view href = next->Href;
  // The fragment goes first, so a "?" inside it is not taken for the query: "/g?start=a#?start=b"
  // yields "a".
  href = href.substr(0, href.find('#'));
  size_t question = href.find('?');
  if (question == std::string_view::npos) return "";
  std::string_view query = href.substr(question + 1);
  sdk::rest::Values values = sdk::rest::ParseQuery(query);
  auto start = values.find("start");
  if (start == values.end() || start->second.empty()) return "";
  return start->second.front();
}

}  // namespace qn::plugin::utils
