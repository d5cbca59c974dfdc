// The output format of the service commands and the JSON printer behind
// "--output json".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/models/codec.h"
#include "sdk/cli/command.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::utils {

// The value of "--output", or "" when it was not given.
std::string GetOutputFormat(const sdk::cli::Invocation& invocation);

// JSON mode: the format is "json" in any letter case. Any other value
// selects the human-readable output without complaint.
bool IsJSONFormat(std::string_view format);

// Writes `value` indented by four blanks, with no line break after it, to the
// UI's output. Problems go to the trace only.
void WriteJSONValue(const nlohmann::ordered_json& value, sdk::terminal::UI& ui);

// A reply record or a list of records in its JSON form; an absent list is
// written as null, an empty one as [].
template <client::models::Model R>
void WriteJSON(const R& record, sdk::terminal::UI& ui) {
  WriteJSONValue(client::models::Encode(record), ui);
}

template <client::models::Model R>
void WriteJSON(const std::vector<R>& records, sdk::terminal::UI& ui) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& record : records) list.push_back(client::models::Encode(record));
  WriteJSONValue(list, ui);
}

template <client::models::Model R>
void WriteJSON(const std::optional<std::vector<R>>& records, sdk::terminal::UI& ui) {
  if (!records) return WriteJSONValue(nullptr, ui);
  WriteJSON(*records, ui);
}

}  // namespace qn::plugin::utils
