/*
 * Resolves a message id to display text, taken from the binding's own pairs or from the shared
 * store, then fills its placeholders. Copies of a translator share one binding, so a load finished
 * through one copy is seen by the others. A lookup hides a failed load by falling back to the id;
 * only Load reports the error.
 */
#include "sdk/i18n/translator.h"

#include <atomic>

#include "sdk/i18n/translation_store.h"

namespace qn::sdk::i18n {

struct Translator::Binding {
  std::string tag;
  const AssetStore* assets;  // null: the ids' own language, answered from own_texts
  std::string asset;
  // A view: the pairs must outlive every copy of the translator.
  OwnTexts own_texts;
  std::atomic<bool> loaded{false};
};

Translator::Translator(std::string tag, const AssetStore& assets, std::string asset)
    : binding_(std::make_shared<Binding>(std::move(tag), &assets, std::move(asset))) {}

Translator Translator::SourceLanguage(std::string tag, OwnTexts texts) {
  Translator translator;
  translator.binding_ = std::make_shared<Binding>(std::move(tag), nullptr, std::string(), texts);
  return translator;
}

Status Translator::Load() const {
  if (!binding_ || binding_->assets == nullptr || binding_->loaded.load(std::memory_order_acquire)) return {};
  Status status = SharedStore().LoadOnce(binding_->asset, binding_->tag, [&]() -> Result<Catalogue> {
    const std::string& name = binding_->asset;
    Result<std::string> bytes = binding_->assets->Asset(name);
    if (!bytes) return Fail("Could not load asset '" + name + "': " + bytes.error().Text());
    Result<Catalogue> catalogue = ReadCatalogue(std::move(*bytes));
    if (!catalogue) return Fail("Could not load translations '" + name + "': " + catalogue.error().Text());
    return catalogue;
  });
  // A failure leaves the flag unset, so the next lookup tries the asset again.
  if (status) binding_->loaded.store(true, std::memory_order_release);
  return status;
}

std::string Translator::Tag() const { return binding_ ? binding_->tag : std::string(); }

std::string Translator::operator()(std::string_view id, const TemplateData& data) const {
  std::optional<std::string> text;
  std::string_view source = id;
  if (binding_ && binding_->assets == nullptr) {
    // There is no early exit, so the last pair wins when an id is listed twice.
    for (const auto& [own_id, own_text] : binding_->own_texts)
      if (own_id == id) source = own_text;
  } else if (binding_ && Load()) {  // a catalogue that cannot be read leaves the ids as they are
    text = SharedStore().Find(binding_->tag, id);
    if (text) source = *text;
  }
  std::string filled = FillTemplate(source, data);
  if (filled.empty()) return std::string(id);
  return filled;
}

void SharedTranslator::Set(Translator translator) {
  std::lock_guard lock(mutex_);
  translator_ = std::move(translator);
}

std::string SharedTranslator::operator()(std::string_view id, const TemplateData& data) const {
  Translator translator;
  {
    // Only a shared_ptr is copied under the lock. The lookup, which may load a catalogue, runs
    // after its release, and the copy keeps the binding alive if Set replaces it meanwhile.
    std::lock_guard lock(mutex_);
    translator = translator_;
  }
  return translator(id, data);
}

}  // namespace qn::sdk::i18n
