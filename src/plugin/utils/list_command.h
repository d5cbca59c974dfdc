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
#include "sdk/json/writer.h"
#include "sdk/process/memory_advice.h"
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
inline sdk::Status FailList(const sdk::Error& error, sdk::terminal::UI& ui, const std::string& failed_line) {
  ui.Failed(failed_line);
  return sdk::Fail(FailGotError(error, ui));
}

template <class Item, class Print>
sdk::Status ShowList(const sdk::Result<std::vector<Item>>& items, bool json, sdk::terminal::UI& ui,
                     const std::string& failed_line, const std::string& none_found, Print&& print) {
  if (!items) return FailList(items.error(), ui, failed_line);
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

// The JSON of a whole list, as ShowList writes it: each page's records are
// written into the list's text as the page arrives and then dropped, so that
// a long list never holds its records. The text goes out once every page
// was read: after a failed page nothing of the list is on the output.
template <class Envelope, class Fetch>
sdk::Status WriteJSONList(Fetch&& fetch, sdk::terminal::UI& ui, const std::string& failed_line) {
  // Every page's records and reply are freed before the next page's come.
  sdk::process::KeepFreedMemory();
  std::string text;
  sdk::json::Writer out(text, kJSONIndent);
  out.BeginArray();
  auto read = ReadEveryPage(&Envelope::Items, fetch, [&text, &out](Envelope& page, std::size_t pages) {
    if (!page.Items) return;
    for (const auto& record : *page.Items) client::models::Write(record, out);
    // Room for the whole text at once, as the first page and the list's
    // length foretell it, so that a long list's text is never moved as it
    // grows (only what is filled is ever touched).
    if constexpr (requires { page.TotalCount; }) {
      if (pages == 0 && page.TotalCount && *page.TotalCount > 0 && !page.Items->empty()) {
        const double per_record = static_cast<double>(text.size()) / static_cast<double>(page.Items->size());
        const double whole = per_record * static_cast<double>(*page.TotalCount) * 1.05 + 64;
        text.reserve(static_cast<std::size_t>(std::min(whole, static_cast<double>(kMaxListBytes))));
        sdk::process::PreferLargePages(text);
      }
    }
  });
  if (!read) return FailList(read.error(), ui, failed_line);
  out.EndArray();
  WriteJSONText(text, ui);
  return {};
}

// A whole list command: the output mode is read from "--output" once; the
// progress line, unless JSON; `params` (filled but for its start token) to
// `Operation` for every page; then the joined items of the pages as ShowList
// shows them, `print` drawing the table.
template <class Operation, class Print>
sdk::Status ListCommand(commands::ServiceCommand& command, const sdk::cli::Invocation& invocation,
                        const ListTexts& texts, typename Operation::Params params, Print&& print) {
  using Envelope = decltype(Operation::Success::Payload);
  const bool json = IsJSONFormat(GetOutputFormat(invocation));
  auto fetch = PageFetcher(std::move(params), [&command](const typename Operation::Params* page) {
    return command.Client->Call<Operation>(page);
  });
  if (json) return WriteJSONList<Envelope>(fetch, command.UI, texts.failed);
  command.UI.Say(texts.progress);
  auto all = ReadAllPages(&Envelope::Items, fetch);
  return ShowList(all, false, command.UI, texts.failed, texts.none_found, print);
}

}  // namespace qn::plugin::utils
