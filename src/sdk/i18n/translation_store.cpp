#include "sdk/i18n/translation_store.h"

#include <algorithm>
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
// no blanks, is read where it lies; it is the one catalogue a start reads.
// Anything else (blanks, other escapes, other members) is left to the JSON
// reader above. The bytes are checked whole before any is changed, so a
// catalogue in another form reaches that reader untouched.
class CompactCatalogue {
 public:
  using Entries = std::vector<std::pair<std::string_view, std::string_view>>;

  explicit CompactCatalogue(std::string& bytes) : bytes_(bytes), rest_(bytes) {}

  std::optional<Entries> Read() {
    Entries entries;
    if (!Take("[")) return std::nullopt;
    if (Take("]")) return rest_.empty() ? std::optional(std::move(entries)) : std::nullopt;
    do {
      std::string_view id, text;
      if (!Take("{\"id\":") || !String(id) || !Take(",\"translation\":") || !String(text) || !Take("}"))
        return std::nullopt;
      entries.emplace_back(id, text);
    } while (Take(","));
    if (!Take("]") || !rest_.empty()) return std::nullopt;
    if (escaped_) {
      for (auto& [id, text] : entries) {
        id = Unescape(id);
        text = Unescape(text);
      }
    }
    return entries;
  }

 private:
  bool Take(std::string_view token) {
    if (!rest_.starts_with(token)) return false;
    rest_.remove_prefix(token.size());
    return true;
  }

  // The string's bytes between its quotes, escapes still in them.
  bool String(std::string_view& out) {
    if (!Take("\"")) return false;
    const char* begin = rest_.data();
    for (;;) {
      // The closing quote, or an escape before it (memchr is the fast scan here).
      const char* at = rest_.data();
      const char* quote = static_cast<const char*>(std::memchr(at, '"', rest_.size()));
      if (quote == nullptr) return false;
      const char* escape = static_cast<const char*>(std::memchr(at, '\\', quote - at));
      if (escape == nullptr) {
        out = std::string_view(begin, quote - begin);
        rest_.remove_prefix(quote + 1 - at);
        return true;
      }
      rest_.remove_prefix(escape + 1 - at);
      if (rest_.empty() || Unescaped(rest_.front()) == 0) return false;  // rarer escapes: the JSON reader decodes them
      rest_.remove_prefix(1);
      escaped_ = true;
    }
  }

  static char Unescaped(char c) {
    switch (c) {
      case '"': return '"';
      case '\\': return '\\';
      case 'n': return '\n';
      case 't': return '\t';
      default: return 0;
    }
  }

  // Decodes the escapes of a string read above within its own bytes, which
  // only shrinks it.
  std::string_view Unescape(std::string_view raw) {
    if (raw.find('\\') == std::string_view::npos) return raw;
    char* const begin = bytes_.data() + (raw.data() - bytes_.data());
    char* write = begin;
    for (size_t i = 0; i < raw.size(); ++i) *write++ = raw[i] == '\\' ? Unescaped(raw[++i]) : raw[i];
    return std::string_view(begin, write - begin);
  }

  std::string& bytes_;
  std::string_view rest_;
  bool escaped_ = false;
};

}  // namespace

namespace {

Result<Messages> ReadWithJSONReader(std::string_view json) {
  Messages messages;
  CatalogueReader reader(messages);
  if (!nlohmann::json::sax_parse(json.begin(), json.end(), &reader) || !reader.error().empty())
    return Fail(reader.error().empty() ? std::string("a catalogue is a JSON array") : reader.error());
  return messages;
}

// The messages packed into one buffer, with views into it.
Catalogue Packed(const Messages& messages) {
  Catalogue catalogue{std::make_unique<std::string>(), {}};
  size_t size = 0;
  for (const auto& [id, text] : messages) size += id.size() + text.size();
  catalogue.bytes->reserve(size);  // no reallocation below: the views stay valid
  for (const auto& [id, text] : messages) {
    const size_t at = catalogue.bytes->size();
    catalogue.bytes->append(id).append(text);
    catalogue.entries.emplace_back(std::string_view(catalogue.bytes->data() + at, id.size()),
                                   std::string_view(catalogue.bytes->data() + at + id.size(), text.size()));
  }
  return catalogue;
}

}  // namespace

Result<Catalogue> ReadCatalogue(std::string json) {
  Catalogue catalogue{std::make_unique<std::string>(std::move(json)), {}};
  if (auto compact = CompactCatalogue(*catalogue.bytes).Read()) {
    catalogue.entries = std::move(*compact);
    return catalogue;
  }
  Result<Messages> messages = ReadWithJSONReader(*catalogue.bytes);
  if (!messages) return std::unexpected(messages.error());
  return Packed(*messages);
}

Result<Messages> ParseCatalogue(std::string_view json) {
  Result<Catalogue> catalogue = ReadCatalogue(std::string(json));
  if (!catalogue) return std::unexpected(catalogue.error());
  Messages messages;
  for (const auto& [id, text] : catalogue->entries) messages.emplace_back(id, text);
  return messages;
}

const std::string_view* TranslationStore::Texts::Find(std::string_view id) const {
  auto entry = std::lower_bound(entries.begin(), entries.end(), id,
                                [](const auto& candidate, std::string_view key) { return candidate.first < key; });
  return entry != entries.end() && entry->first == id ? &entry->second : nullptr;
}

void TranslationStore::Add(std::string_view tag, Messages messages) { Add(tag, Packed(messages)); }

void TranslationStore::Add(std::string_view tag, Catalogue catalogue) {
  auto texts = std::make_unique<Texts>(Texts{std::move(catalogue.bytes), std::move(catalogue.entries)});
  // Sorted by id, an id's texts in file order; the last non-empty one wins
  // (the first when all are empty). The build embeds its catalogues sorted.
  auto& entries = texts->entries;
  const auto by_id = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(entries.begin(), entries.end(), by_id)) std::stable_sort(entries.begin(), entries.end(), by_id);
  size_t kept = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (kept > 0 && entries[kept - 1].first == entries[i].first) {
      if (!entries[i].second.empty()) entries[kept - 1].second = entries[i].second;
      continue;
    }
    entries[kept++] = entries[i];
  }
  entries.resize(kept);
  std::unique_lock lock(mutex_);
  for (const std::string& prefix : TagPrefixes(tag)) languages_[prefix].push_back(texts.get());
  tables_.push_back(std::move(texts));
}

std::optional<std::string> TranslationStore::Find(std::string_view tag, std::string_view id) const {
  std::shared_lock lock(mutex_);
  auto language = languages_.find(tag);
  if (language == languages_.end()) return std::nullopt;
  const std::string_view* found = nullptr;
  for (auto table = language->second.rbegin(); table != language->second.rend(); ++table) {
    const std::string_view* text = (*table)->Find(id);
    if (text == nullptr) continue;
    if (!text->empty()) return std::string(*text);  // a later text wins unless it is empty
    found = text;
  }
  return found ? std::optional<std::string>(std::string(*found)) : std::nullopt;
}

TranslationStore& SharedStore() {
  static TranslationStore store;
  return store;
}

}  // namespace qn::sdk::i18n
