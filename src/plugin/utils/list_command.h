// A list command from its progress line to its output (ListCommand), and the
// steps it is made of: fetching one page of a list operation by its start
// token, and showing the joined list (or the failure of one of its pages)
// once every page was read.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "plugin/commands/service_command.h"
#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/json_output.h"
#include "plugin/utils/pagination.h"
#include "sdk/cli/command.h"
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

// What a list command says besides its items.
struct ListTexts {
  std::string progress;    // before the first request, unless the output is JSON
  std::string failed;      // on the error stream when a page fails
  std::string none_found;  // in place of an empty table
};

// A whole list command: the output mode is read from "--output" once; the
// progress line, unless JSON; `params` (filled but for its start token) to
// `Operation` for every page; then the joined items of the pages as ShowList
// shows them, `print` drawing the table.
template <class Operation, class Print>
sdk::Status ListCommand(commands::ServiceCommand& command, const sdk::cli::Invocation& invocation,
                        const ListTexts& texts, typename Operation::Params params, Print&& print) {
  using Envelope = decltype(Operation::Success::Payload);
  const bool json = IsJSONFormat(GetOutputFormat(invocation));
  if (!json) command.UI.Say(texts.progress);
  auto all = ReadAllPages(&Envelope::Items, PageFetcher(std::move(params), [&command](const typename Operation::Params* page) {
                            return command.Client->Call<Operation>(page);
                          }));
  return ShowList(all, json, command.UI, texts.failed, texts.none_found, print);
}

}  // namespace qn::plugin::utils
