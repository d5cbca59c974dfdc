// The output format of the service commands and the JSON printer behind
// "--output json".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/models/codec.h"
#include "sdk/cli/command.h"
#include "sdk/json/writer.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::utils {

// The value of "--output", or "" when it was not given.
std::string GetOutputFormat(const sdk::cli::Invocation& invocation);

// JSON mode: the format is "json" in any letter case. Any other value
// selects the human-readable output without complaint.
bool IsJSONFormat(std::string_view format);

// Writes JSON text to the UI's output, with no line break after it.
// Problems go to the trace only; false after one.
bool WriteJSONText(const std::string& text, sdk::terminal::UI& ui);

// The indent of the commands' JSON output.
inline constexpr int kJSONIndent = 4;

// A reply record or a list of records in its JSON form, indented by four
// blanks; an absent list is written as null, an empty one as [].
template <client::models::Model R>
void WriteJSON(const R& record, sdk::terminal::UI& ui) {
  WriteJSONText(*client::models::Marshal(record, kJSONIndent), ui);
}

// A long list goes out in pieces of about this size, so that its text is
// never held whole.
inline constexpr std::size_t kJSONPieceSize = 64 * 1024;

template <client::models::Model R>
void WriteJSON(const std::vector<R>& records, sdk::terminal::UI& ui) {
  std::string text;
  text.reserve(2 * kJSONPieceSize);  // a piece and the record that ends it
  sdk::json::Writer out(text, kJSONIndent);
  out.BeginArray();
  for (const auto& record : records) {
    client::models::Write(record, out);
    if (text.size() >= kJSONPieceSize) {
      if (!WriteJSONText(text, ui)) return;
      text.clear();
    }
  }
  out.EndArray();
  WriteJSONText(text, ui);
}

template <client::models::Model R>
void WriteJSON(const std::optional<std::vector<R>>& records, sdk::terminal::UI& ui) {
  if (!records) {
    WriteJSONText("null", ui);
    return;
  }
  WriteJSON(*records, ui);
}

}  // namespace qn::plugin::utils
