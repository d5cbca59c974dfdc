// A store of embedded files addressed by name. Files stay compressed until
// they are asked for; each Asset call decompresses only the file it names.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/error.h"
#include "sdk/i18n/embedded_file.h"

namespace qn::sdk::i18n {

class AssetStore {
 public:
  explicit AssetStore(std::span<const EmbeddedFile> files) : files_(files) {}

  // The decompressed bytes of the file `name` ("\" in the name counts as "/").
  // Fails with "Asset <name> not found" for an unknown name and with
  // "Asset <name> can't read by error: <cause>" when the bytes do not inflate.
  Result<std::string> Asset(std::string_view name) const;

  // The names of all files, in no fixed order.
  std::vector<std::string> AssetNames() const;

 private:
  std::span<const EmbeddedFile> files_;
};

// The store of the SDK's catalogues.
const AssetStore& SdkAssets();

}  // namespace qn::sdk::i18n
