/*
 * Keeps a plugin's settings as one JSON object in memory and hands it to a persistor through a
 * SettingsFile, which turns the object into text and back. Loading happens once, on the first read
 * or change; Set and Erase then alter the object under the exclusive lock and save it whole. The
 * typed getters build on Get, which returns a copy, so conversion runs with no lock held.
 */
#include "sdk/plugin/plugin_config.h"

#include <cstdio>
#include <cstdlib>

#include "sdk/config/disk_persistor.h"
#include "sdk/i18n/translate.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "sdk/plugin/plugin_config_conversions.h"

namespace qn::sdk::plugin {
namespace {

// Numbers are kept as 64-bit floating-point values, whatever their form in
// the file.
void NormaliseNumbers(nlohmann::json& value) {
  // Set and Unmarshal both pass through here, so a number has the same kind before a save and
  // after a reload. An integer above 2^53 can change: 9007199254740993 becomes 9007199254740992.
  if (value.is_number_integer() || value.is_number_unsigned()) {
    value = value.get<double>();
  } else if (value.is_array() || value.is_object()) {
    for (auto& element : value) NormaliseNumbers(element);
  }
}

class SettingsFile : public config::DataInterface {
 public:
  explicit SettingsFile(nlohmann::json& values) : values_(values) {}
  Result<std::string> Marshal() const override { return json::Write(values_, 2); }
  Status Unmarshal(std::string_view content) override {
    nlohmann::json parsed;
    try {
      parsed = nlohmann::json::parse(content.begin(), content.end());
    } catch (const nlohmann::json::exception& e) {
      return Fail(json::SyntaxErrorText(e));
    }
    // A text of just null counts as empty settings. The checks come before values_ is replaced, so
    // content that fails leaves the current settings as they were.
    if (parsed.is_null()) parsed = nlohmann::json::object();
    if (!parsed.is_object()) return Fail("the content is not a JSON object");
    NormaliseNumbers(parsed);
    values_ = std::move(parsed);
    return {};
  }

 private:
  nlohmann::json& values_;
};

void StopProcess(const Error& error) {
  std::fprintf(stderr, "%s\n", error.Text().c_str());
  std::exit(1);
}

// A missing key gives the default without an error; a value that does not convert gives the
// default with one. With true stored, GetIntWithDefault("k", 7) answers 7 and "expected type int,
// but got bool".
template <class T, class Convert>
TypedValue<T> Scalar(const PluginConfig& config, const std::string& key, T def, const char* expected,
                     Convert convert) {
  auto stored = config.Get(key);
  if (!stored) return {def, std::nullopt};
  if (auto converted = convert(*stored)) return {*converted, std::nullopt};
  return {def, Error(PluginConfigInvalidTypeError(key, expected, *stored))};
}

// All or nothing: with [1, 2, true] stored, the int form fails on true and returns an empty vector
// with the error. A missing key and an empty array both give an empty vector without one.
template <class T, class Convert>
TypedValue<std::vector<T>> Slice(const PluginConfig& config, const std::string& key, const char* expected,
                                 Convert convert) {
  auto stored = config.Get(key);
  if (!stored) return {};
  std::vector<T> out;
  bool ok = stored->is_array();
  if (ok) {
    for (const auto& element : *stored) {
      auto converted = convert(element);
      if (!converted) {
        ok = false;
        break;
      }
      out.push_back(*converted);
    }
  }
  if (!ok) return {{}, Error(PluginConfigInvalidTypeError(key, expected, *stored))};
  return {std::move(out), std::nullopt};
}

}  // namespace

std::string PluginConfigInvalidTypeError::Text() const {
  return "plugin config: invalid type of value for key '" + Key + "', expected type " + ExpectedType +
         ", but got " + TypeName(Value);
}

PluginConfig::PluginConfig(const std::string& path, LoadFailureHandler onLoadFailure)
    : PluginConfig(std::make_shared<config::DiskPersistor>(path), std::move(onLoadFailure)) {}

PluginConfig::PluginConfig(std::shared_ptr<config::Persistor> persistor, LoadFailureHandler onLoadFailure)
    : persistor_(std::move(persistor)),
      onLoadFailure_(onLoadFailure ? std::move(onLoadFailure) : LoadFailureHandler(StopProcess)) {}

void PluginConfig::EnsureLoaded() const {
  // Get comes here with only the shared lock, so several readers may arrive together; call_once
  // lets one fill values_ while the others wait. The failure handler runs inside this call with
  // mutex_ held, so it must not call back into the same PluginConfig.
  std::call_once(loaded_, [this] {
    SettingsFile file(values_);
    if (auto loaded = persistor_->Load(file); !loaded) onLoadFailure_(loaded.error());
  });
}

Status PluginConfig::SaveLocked() {
  SettingsFile file(values_);
  // The caller holds the exclusive lock. On failure the change stays in values_, so later reads
  // still see it.
  if (auto saved = persistor_->Save(file); !saved) {
    return Fail(i18n::T("Unable to save plugin config: ") + saved.error().Text());
  }
  return {};
}

Status PluginConfig::Erase(const std::string& key) {
  std::unique_lock lock(mutex_);
  EnsureLoaded();
  values_.erase(key);
  return SaveLocked();
}

Status PluginConfig::Set(const std::string& key, Value value) {
  std::unique_lock lock(mutex_);
  // Without this load first, the save would replace the stored settings with an object holding
  // just this key.
  EnsureLoaded();
  NormaliseNumbers(value);
  values_[key] = std::move(value);
  return SaveLocked();
}

std::optional<PluginConfig::Value> PluginConfig::Get(const std::string& key) const {
  std::shared_lock lock(mutex_);
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end() || it->is_null()) return std::nullopt;
  return *it;
}

bool PluginConfig::Exists(const std::string& key) const { return Get(key).has_value(); }

PluginConfig::Value PluginConfig::GetWithDefault(const std::string& key, const Value& def) const {
  auto stored = Get(key);
  return stored ? *stored : def;
}

TypedValue<bool> PluginConfig::GetBoolWithDefault(const std::string& key, bool def) const {
  return Scalar(*this, key, def, "bool", ConvertToBool);
}
TypedValue<std::int32_t> PluginConfig::GetIntWithDefault(const std::string& key, std::int32_t def) const {
  return Scalar(*this, key, def, "int", ConvertToInt);
}
TypedValue<double> PluginConfig::GetFloatWithDefault(const std::string& key, double def) const {
  return Scalar(*this, key, def, "float", ConvertToFloat);
}
TypedValue<std::string> PluginConfig::GetStringWithDefault(const std::string& key, const std::string& def) const {
  return Scalar(*this, key, def, "string", ConvertToString);
}
// A missing key gives false, 0 or an empty text without an error; Exists tells it from a stored
// one.
TypedValue<bool> PluginConfig::GetBool(const std::string& key) const { return GetBoolWithDefault(key, false); }
TypedValue<std::int32_t> PluginConfig::GetInt(const std::string& key) const { return GetIntWithDefault(key, 0); }
TypedValue<double> PluginConfig::GetFloat(const std::string& key) const { return GetFloatWithDefault(key, 0.0); }
TypedValue<std::string> PluginConfig::GetString(const std::string& key) const {
  return GetStringWithDefault(key, "");
}

TypedValue<std::vector<std::string>> PluginConfig::GetStringSlice(const std::string& key) const {
  return Slice<std::string>(*this, key, "[]string", ConvertToString);
}
TypedValue<std::vector<std::int32_t>> PluginConfig::GetIntSlice(const std::string& key) const {
  return Slice<std::int32_t>(*this, key, "[]int", ConvertToInt);
}
TypedValue<std::vector<double>> PluginConfig::GetFloatSlice(const std::string& key) const {
  return Slice<double>(*this, key, "[]float64", ConvertToFloat);
}

TypedValue<PluginConfig::Value> PluginConfig::GetStringMap(const std::string& key) const {
  auto stored = Get(key);
  // An explicit object, since a default-constructed Value is null and the caller would get no
  // object to search.
  if (!stored) return {Value::object(), std::nullopt};
  if (stored->is_object()) return {*stored, std::nullopt};
  return {Value::object(), Error(PluginConfigInvalidTypeError(key, "map[string]interface{}", *stored))};
}

TypedValue<std::map<std::string, std::string>> PluginConfig::GetStringMapString(const std::string& key) const {
  auto stored = Get(key);
  if (!stored) return {};
  std::map<std::string, std::string> out;
  bool ok = stored->is_object();
  if (ok) {
    for (const auto& [name, member] : stored->items()) {
      // Members convert as single values do: {"a": 1, "b": true} gives "1" and "true". One null,
      // array or object member fails the whole map.
      auto converted = ConvertToString(member);
      if (!converted) {
        ok = false;
        break;
      }
      out.emplace(name, *converted);
    }
  }
  if (!ok) return {{}, Error(PluginConfigInvalidTypeError(key, "map[string]string", *stored))};
  return {std::move(out), std::nullopt};
}

}  // namespace qn::sdk::plugin
