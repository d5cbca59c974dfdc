#include "sdk/i18n/translator.h"

#include <atomic>

#include "sdk/i18n/translation_store.h"

namespace qn::sdk::i18n {

struct Translator::Binding {
  std::string tag;
  const AssetStore* assets;
  std::string asset;
  std::atomic<bool> loaded{false};
};

Translator::Translator(std::string tag, const AssetStore& assets, std::string asset)
    : binding_(std::make_shared<Binding>(std::move(tag), &assets, std::move(asset))) {}

Status Translator::Load() const {
  if (!binding_ || binding_->loaded.load(std::memory_order_acquire)) return {};
  Status status = SharedStore().LoadOnce(binding_->asset, binding_->tag, [&]() -> Result<Messages> {
    const std::string& name = binding_->asset;
    Result<std::string> bytes = binding_->assets->Asset(name);
    if (!bytes) return Fail("Could not load asset '" + name + "': " + bytes.error().Text());
    Result<Messages> messages = ParseCatalogue(*bytes);
    if (!messages) return Fail("Could not load translations '" + name + "': " + messages.error().Text());
    return messages;
  });
  if (status) binding_->loaded.store(true, std::memory_order_release);
  return status;
}

std::string Translator::Tag() const { return binding_ ? binding_->tag : std::string(); }

std::string Translator::operator()(std::string_view id, const TemplateData& data) const {
  std::optional<std::string> text;
  // A catalogue that cannot be read leaves the ids as they are.
  if (binding_ && Load()) text = SharedStore().Find(binding_->tag, id);
  const std::string_view source = text ? std::string_view(*text) : id;
  std::string filled = FillTemplate(source, data);
  return filled.empty() ? std::string(id) : filled;
}

void SharedTranslator::Set(Translator translator) {
  std::lock_guard lock(mutex_);
  translator_ = std::move(translator);
}

std::string SharedTranslator::operator()(std::string_view id, const TemplateData& data) const {
  Translator translator;
  {
    std::lock_guard lock(mutex_);
    translator = translator_;
  }
  return translator(id, data);
}

}  // namespace qn::sdk::i18n
