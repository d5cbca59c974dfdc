// The process's one translation store: language tag -> (message id -> text).
//
// Tags are lower case with "-" between their parts ("de-de", "zh-hans").
// Loading a catalogue registers its texts under its tag and under every
// shorter prefix of it ("de-de" also answers for "de"). A text loaded again
// for the same tag and id replaces the earlier one unless it is empty.
// Loads take the store's lock for writing, lookups for reading.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/error.h"

namespace qn::sdk::i18n {

using Messages = std::vector<std::pair<std::string, std::string>>;  // id, text

// "de_DE" -> "de-de": every "_" becomes "-", then lower case.
std::string NormalizeTag(std::string_view locale);

// The tag and its shorter prefixes, longest first: "zh-hans" -> zh-hans, zh.
std::vector<std::string> TagPrefixes(std::string_view tag);

// Reads a catalogue: a JSON array of {"id": ..., "translation": ...}.
Result<Messages> ParseCatalogue(std::string_view json);

class TranslationStore {
 public:
  void Add(std::string_view tag, Messages messages);
  std::optional<std::string> Find(std::string_view tag, std::string_view id) const;

  // Loads a catalogue at most once per name: `load` runs only for a name not
  // loaded before. Returns the failure of `load`, if any.
  template <class Load>
  Status LoadOnce(const std::string& name, std::string_view tag, Load&& load);

 private:
  using Texts = std::unordered_map<std::string, std::string>;
  mutable std::shared_mutex mutex_;
  // One table per loaded catalogue; each tag lists the tables that answer
  // for it in load order, and a lookup asks the latest first.
  std::vector<std::unique_ptr<const Texts>> tables_;
  std::map<std::string, std::vector<const Texts*>, std::less<>> languages_;
  std::set<std::string, std::less<>> loaded_;
};

// The process-wide store both translation functions read from.
TranslationStore& SharedStore();

template <class Load>
Status TranslationStore::LoadOnce(const std::string& name, std::string_view tag, Load&& load) {
  {
    std::shared_lock lock(mutex_);
    if (loaded_.contains(name)) return {};
  }
  Result<Messages> messages = load();
  if (!messages) return std::unexpected(messages.error());
  Add(tag, std::move(*messages));
  std::unique_lock lock(mutex_);
  loaded_.insert(name);
  return {};
}

}  // namespace qn::sdk::i18n
