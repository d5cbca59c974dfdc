#include "sdk/i18n/translation_store.h"

#include <cstring>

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

namespace {

// Reads the catalogue's events as they come, without building a document:
// start-up reads one catalogue, and this is most of its cost.
class CatalogueReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit CatalogueReader(Messages& messages) : messages_(messages) {}
  const std::string& error() const { return error_; }

  bool start_array(std::size_t) override { return depth_++ == 0 || Reject(); }
  bool end_array() override { return --depth_ == 0 || Reject(); }
  bool start_object(std::size_t) override {
    if (depth_++ != 1) return Reject();
    id_.reset();
    text_.clear();
    return true;
  }
  bool end_object() override {
    --depth_;
    if (!id_) return Reject();
    messages_.emplace_back(std::move(*id_), std::move(text_));
    return true;
  }
  bool key(string_t& name) override {
    member_ = name == "id" ? Member::kId : name == "translation" ? Member::kTranslation : Member::kOther;
    return true;
  }
  bool string(string_t& value) override {
    if (depth_ != 2) return Reject();
    if (member_ == Member::kId) id_ = std::move(value);
    if (member_ == Member::kTranslation) text_ = std::move(value);
    return true;
  }
  bool null() override { return Reject(); }
  bool boolean(bool) override { return Reject(); }
  bool number_integer(number_integer_t) override { return Reject(); }
  bool number_unsigned(number_unsigned_t) override { return Reject(); }
  bool number_float(number_float_t, const string_t&) override { return Reject(); }
  bool binary(binary_t&) override { return Reject(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error_ = e.what();
    return false;
  }

 private:
  enum class Member { kId, kTranslation, kOther };
  bool Reject() {
    if (error_.empty()) error_ = "a catalogue is a JSON array of objects with a text \"id\" and a text \"translation\"";
    return false;
  }

  Messages& messages_;
  int depth_ = 0;
  Member member_ = Member::kOther;
  std::optional<std::string> id_;
  std::string text_;
  std::string error_;
};

// The compact form the build embeds, [{"id":"…","translation":"…"},…] with
// no blanks, is read directly; it is the one catalogue every start reads.
// Anything else (blanks, other escapes, other members) is left to the JSON
// reader above.
class CompactCatalogue {
 public:
  explicit CompactCatalogue(std::string_view json) : rest_(json) {}

  std::optional<Messages> Read() {
    Messages messages;
    if (!Take("[")) return std::nullopt;
    if (Take("]")) return rest_.empty() ? std::optional(std::move(messages)) : std::nullopt;
    do {
      std::string id, text;
      if (!Take("{\"id\":") || !String(id) || !Take(",\"translation\":") || !String(text) || !Take("}"))
        return std::nullopt;
      messages.emplace_back(std::move(id), std::move(text));
    } while (Take(","));
    if (!Take("]") || !rest_.empty()) return std::nullopt;
    return messages;
  }

 private:
  bool Take(std::string_view token) {
    if (!rest_.starts_with(token)) return false;
    rest_.remove_prefix(token.size());
    return true;
  }

  bool String(std::string& out) {
    if (!Take("\"")) return false;
    for (;;) {
      // The closing quote, or an escape before it (memchr is the fast scan here).
      const char* begin = rest_.data();
      const char* quote = static_cast<const char*>(std::memchr(begin, '"', rest_.size()));
      if (quote == nullptr) return false;
      const char* escape = static_cast<const char*>(std::memchr(begin, '\\', quote - begin));
      const size_t stop = (escape ? escape : quote) - begin;
      out.append(rest_.substr(0, stop));
      const char c = rest_[stop];
      rest_.remove_prefix(stop + 1);
      if (c == '"') return true;
      if (rest_.empty()) return false;
      switch (rest_.front()) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        default: return false;  // rarer escapes: the JSON reader decodes them
      }
      rest_.remove_prefix(1);
    }
  }

  std::string_view rest_;
};

}  // namespace

Result<Messages> ParseCatalogue(std::string_view json) {
  if (std::optional<Messages> compact = CompactCatalogue(json).Read()) return std::move(*compact);
  Messages messages;
  CatalogueReader reader(messages);
  if (!nlohmann::json::sax_parse(json.begin(), json.end(), &reader) || !reader.error().empty())
    return Fail(reader.error().empty() ? std::string("a catalogue is a JSON array") : reader.error());
  return messages;
}

void TranslationStore::Add(std::string_view tag, Messages messages) {
  auto texts = std::make_unique<Texts>();
  texts->reserve(messages.size());
  for (auto& [id, text] : messages) {
    auto [entry, added] = texts->try_emplace(std::move(id));
    if (added || !text.empty()) entry->second = std::move(text);
  }
  std::unique_lock lock(mutex_);
  for (const std::string& prefix : TagPrefixes(tag)) languages_[prefix].push_back(texts.get());
  tables_.push_back(std::move(texts));
}

std::optional<std::string> TranslationStore::Find(std::string_view tag, std::string_view id) const {
  std::shared_lock lock(mutex_);
  auto language = languages_.find(tag);
  if (language == languages_.end()) return std::nullopt;
  const std::string key(id);
  std::optional<std::string> found;
  for (auto table = language->second.rbegin(); table != language->second.rend(); ++table) {
    auto entry = (*table)->find(key);
    if (entry == (*table)->end()) continue;
    if (!entry->second.empty()) return entry->second;  // a later text wins unless it is empty
    found = entry->second;
  }
  return found;
}

TranslationStore& SharedStore() {
  static TranslationStore store;
  return store;
}

}  // namespace qn::sdk::i18n
