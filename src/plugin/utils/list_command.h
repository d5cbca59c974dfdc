// The steps every catalogue-style list command shares: fetching one page of
// a list operation by its start token, and showing the joined list (or the
// failure of one of its pages) once every page was read.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/json_output.h"
#include "sdk/error.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::utils {

// A page fetcher for ReadAllPages: `params` (filled but for its start token)
// goes to `operation` with the start token of each page, none for the first.
template <class Params, class Operation>
auto PageFetcher(Params params, Operation operation) {
  return [params = std::move(params), operation](const std::string& start) mutable {
    params.Start = start.empty() ? std::nullopt : std::optional<std::string>(start);
    return operation(&params);
  };
}

// A failed list reports `failed_line` on the error stream and the failure on
// the output stream. JSON mode writes the list ([] when empty); otherwise an
// empty list says `none_found` and any other is shown by `print`.
template <class Item, class Print>
sdk::Status ShowList(const sdk::Result<std::vector<Item>>& items, bool json, sdk::terminal::UI& ui,
                     const std::string& failed_line, const std::string& none_found, Print&& print) {
  if (!items) {
    ui.Failed(failed_line);
    return sdk::Fail(FailGotError(items.error(), ui));
  }
  if (json) {
    WriteJSON(*items, ui);
  } else if (items->empty()) {
    ui.Say(none_found);
  } else {
    print(*items, ui);
  }
  return {};
}

}  // namespace qn::plugin::utils
