#include "sdk/i18n/translation_store.h"

#include <nlohmann/json.hpp>

namespace qn::sdk::i18n {

std::string NormalizeTag(std::string_view locale) {
  std::string tag(locale);
  for (char& c : tag) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return tag;
}

std::vector<std::string> TagPrefixes(std::string_view tag) {
  std::vector<std::string> prefixes{std::string(tag)};
  for (size_t at = tag.rfind('-'); at != std::string_view::npos && at > 0; at = tag.rfind('-', at - 1))
    prefixes.emplace_back(tag.substr(0, at));
  return prefixes;
}

Result<Messages> ParseCatalogue(std::string_view json) {
  Messages messages;
  try {
    const nlohmann::json document = nlohmann::json::parse(json);
    if (!document.is_array()) return Fail("a catalogue is a JSON array");
    messages.reserve(document.size());
    for (const auto& entry : document) {
      auto id = entry.find("id");
      auto text = entry.find("translation");
      if (!entry.is_object() || id == entry.end() || !id->is_string() ||
          (text != entry.end() && !text->is_string()))
        return Fail("every catalogue entry needs a text \"id\" and a text \"translation\"");
      messages.emplace_back(id->get<std::string>(), text == entry.end() ? "" : text->get<std::string>());
    }
  } catch (const nlohmann::json::exception& e) {
    return Fail(e.what());
  }
  return messages;
}

void TranslationStore::Add(std::string_view tag, const Messages& messages) {
  std::unique_lock lock(mutex_);
  for (const std::string& prefix : TagPrefixes(tag)) {
    auto language = languages_.find(prefix);
    if (language == languages_.end()) language = languages_.emplace(prefix, Texts{}).first;
    Texts& texts = language->second;
    texts.reserve(texts.size() + messages.size());
    for (const auto& [id, text] : messages) {
      auto [entry, added] = texts.try_emplace(id, text);
      if (!added && !text.empty()) entry->second = text;
    }
  }
}

std::optional<std::string> TranslationStore::Find(std::string_view tag, std::string_view id) const {
  std::shared_lock lock(mutex_);
  auto language = languages_.find(tag);
  if (language == languages_.end()) return std::nullopt;
  auto entry = language->second.find(std::string(id));
  if (entry == language->second.end()) return std::nullopt;
  return entry->second;
}

TranslationStore& SharedStore() {
  static TranslationStore store;
  return store;
}

}  // namespace qn::sdk::i18n
