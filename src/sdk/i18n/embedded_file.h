// A file compiled into the executable: its name and its gzip-compressed bytes.
// The build's qn-embed tool generates the tables from resources/i18n.
#pragma once

#include <cstddef>
#include <span>

namespace qn::sdk::i18n {

struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// The SDK's message catalogues, named "i18n/resources/<locale>.all.json".
std::span<const EmbeddedFile> SdkCatalogueFiles();

}  // namespace qn::sdk::i18n
