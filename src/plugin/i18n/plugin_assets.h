// The plugin's message catalogues, embedded in the executable and named
// "plugin/i18n/resources/<locale>.all.json".
#pragma once

#include <span>

#include "sdk/i18n/asset_store.h"
#include "sdk/i18n/embedded_file.h"

namespace qn::plugin::i18n {

std::span<const sdk::i18n::EmbeddedFile> PluginCatalogueFiles();

const sdk::i18n::AssetStore& PluginAssets();

}  // namespace qn::plugin::i18n
