// Feeds arbitrary bytes to the decoders of the host's configuration files,
// the token claims and the plugin settings. Besides crashes it checks that a
// record that decodes writes a file that decodes back to the same record, and
// that the quick decode of the session file gives a record only where the
// full decode gives the same one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/config/cf_config_data.h"
#include "sdk/config/persistor.h"
#include "sdk/config/qr_config_data.h"
#include "sdk/config/token_claims.h"
#include "sdk/json/writer.h"
#include "sdk/plugin/plugin_config.h"

namespace {

using namespace qn::sdk;

template <class Data>
void RoundTrip(std::string_view input, Status (*decode)(std::string_view, Data&),
               nlohmann::ordered_json (*encode)(const Data&)) {
  Data data;
  if (!decode(input, data)) return;
  auto written = json::Write(encode(data), 2);
  if (!written) std::abort();
  Data again;
  if (!decode(*written, again)) std::abort();
  if (encode(again) != encode(data)) std::abort();
  // The raw image must always be writable back (the token save).
  (void)json::Write(data.raw, 2);
}

// Hands the fuzz input to the settings store as its file content.
class InputPersistor : public config::Persistor {
 public:
  explicit InputPersistor(std::string_view content) : content_(content) {}
  bool Exists() const override { return true; }
  Status Load(config::DataInterface& data) override { return data.Unmarshal(content_); }
  Status Save(const config::DataInterface& data) override {
    auto bytes = data.Marshal();
    if (!bytes) return std::unexpected(bytes.error());
    return {};
  }

 private:
  std::string_view content_;
};

void Settings(std::string_view input) {
  plugin::PluginConfig store(std::make_shared<InputPersistor>(input), [](const Error&) {});
  for (const char* key : {"a", "k", "x"}) {
    (void)store.GetString(key);
    (void)store.GetInt(key);
    (void)store.GetFloat(key);
    (void)store.GetBool(key);
    (void)store.GetStringSlice(key);
    (void)store.GetIntSlice(key);
    (void)store.GetFloatSlice(key);
    (void)store.GetStringMapString(key);
  }
  (void)store.Set("z", 1);
}

void QuickAgreesWithFull(std::string_view input) {
  std::optional<config::QRConfigData> quick = config::DecodeQRConfigQuickly(input);
  if (!quick) return;
  config::QRConfigData full;
  if (!config::DecodeQRConfig(input, full)) std::abort();
  if (config::EncodeQRConfig(*quick) != config::EncodeQRConfig(full)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(bytes), size);
  RoundTrip<config::QRConfigData>(input, &config::DecodeQRConfig, &config::EncodeQRConfig);
  RoundTrip<config::CFConfigData>(input, &config::DecodeCFConfig, &config::EncodeCFConfig);
  QuickAgreesWithFull(input);
  // The input as a whole token, and as the claims inside a token.
  (void)config::NewIAMTokenInfo(input);
  (void)config::NewUAATokenInfo(input);
  std::string payload = config::DecodeTokenPayload(input);
  (void)payload;
  Settings(input);
  return 0;
}
