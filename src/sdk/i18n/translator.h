// A translation function bound to one language: T(id, data) looks the id up
// in the shared store under the bound tag (the id itself when there is no
// entry), then fills the text's {{.Name}} placeholders from `data`.
//
// A translator made from a catalogue loads that catalogue into the store the
// first time it is needed (or when Load is called), so a process decompresses
// only the catalogues it reads from. A translator for the language the ids
// are written in reads no catalogue at all: its texts are the ids, apart from
// the few it is given.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "sdk/error.h"
#include "sdk/i18n/asset_store.h"
#include "sdk/i18n/fill_template.h"

namespace qn::sdk::i18n {

class Translator {
 public:
  // Answers every id with the id itself.
  Translator() = default;
  // Bound to `tag` ("fr-fr"), reading the catalogue `asset` of `assets`.
  Translator(std::string tag, const AssetStore& assets, std::string asset);

  // (id, text) pairs of a catalogue whose texts differ from their ids.
  using OwnTexts = std::span<const std::pair<std::string_view, std::string_view>>;
  // Bound to `tag`, the language the ids are written in ("en-us"): every id
  // is its own text except those listed in `texts`. Loads nothing into the
  // store; it answers as its catalogue would when that catalogue holds each
  // id with itself as the text, apart from `texts`.
  static Translator SourceLanguage(std::string tag, OwnTexts texts);

  std::string operator()(std::string_view id, const TemplateData& data = {}) const;

  // Loads the catalogue now; later calls do nothing.
  Status Load() const;
  // The bound tag; empty for the translator without catalogue.
  std::string Tag() const;

 private:
  struct Binding;
  std::shared_ptr<Binding> binding_;
};

// A process-wide translation function: a translator that start-up may
// replace while others read it.
class SharedTranslator {
 public:
  explicit SharedTranslator(Translator initial = {}) : translator_(std::move(initial)) {}
  void Set(Translator translator);
  std::string operator()(std::string_view id, const TemplateData& data = {}) const;

 private:
  mutable std::mutex mutex_;
  Translator translator_;
};

}  // namespace qn::sdk::i18n
