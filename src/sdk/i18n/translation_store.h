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
#include <utility>
#include <vector>

#include "sdk/error.h"

namespace qn::sdk::i18n {

using Messages = std::vector<std::pair<std::string, std::string>>;  // id, text

// A catalogue as read: its bytes, and (id, text) views into them in file
// order. The bytes sit on the heap, so the views survive a move.
struct Catalogue {
  std::unique_ptr<std::string> bytes;
  std::vector<std::pair<std::string_view, std::string_view>> entries;
};

// "de_DE" -> "de-de": every "_" becomes "-", then lower case.
std::string NormalizeTag(std::string_view locale);

// The tag and its shorter prefixes, longest first: "zh-hans" -> zh-hans, zh.
std::vector<std::string> TagPrefixes(std::string_view tag);

// Reads a catalogue: a JSON array of {"id": ..., "translation": ...}.
Result<Messages> ParseCatalogue(std::string_view json);
// The same, keeping `json` as the catalogue's bytes: the compact form the
// build embeds is decoded where it lies, with no allocation per entry.
Result<Catalogue> ReadCatalogue(std::string json);

class TranslationStore {
 public:
  void Add(std::string_view tag, Messages messages);
  void Add(std::string_view tag, Catalogue catalogue);
  std::optional<std::string> Find(std::string_view tag, std::string_view id) const;

  // Loads a catalogue at most once per name: `load` runs only for a name not
  // loaded before. Returns the failure of `load`, if any.
  template <class Load>
  Status LoadOnce(const std::string& name, std::string_view tag, Load&& load);

 private:
  // One catalogue's texts by id: views into its bytes, sorted by id, one
  // entry per id (the text that wins within the catalogue).
  struct Texts {
    std::unique_ptr<std::string> bytes;
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    const std::string_view* Find(std::string_view id) const;
  };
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
  auto catalogue = load();
  if (!catalogue) return std::unexpected(catalogue.error());
  Add(tag, std::move(*catalogue));
  std::unique_lock lock(mutex_);
  loaded_.insert(name);
  return {};
}

}  // namespace qn::sdk::i18n
