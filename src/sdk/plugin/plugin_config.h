// The plugin's own key/value settings, kept in "config.json" in the
// plugin's folder: a JSON object written with its keys sorted and two blanks
// of indentation. The file is loaded on first use and rewritten whole by
// every Set and Erase. Typed getters convert between JSON kinds in a fixed
// way and report a value of another kind with PluginConfigInvalidTypeError,
// together with the default.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/config/persistor.h"
#include "sdk/error.h"

namespace qn::sdk::plugin {

// A stored value whose JSON kind does not convert to the asked type.
class PluginConfigInvalidTypeError : public ErrorRecord {
 public:
  PluginConfigInvalidTypeError(std::string key, std::string expectedType, nlohmann::json value)
      : Key(std::move(key)), ExpectedType(std::move(expectedType)), Value(std::move(value)) {}
  // "plugin config: invalid type of value for key 'k', expected type int, but got string"
  std::string Text() const override;

  std::string Key;
  std::string ExpectedType;
  nlohmann::json Value;
};

// What a typed getter answers: the converted value, or the default together
// with the error.
template <class T>
struct TypedValue {
  T value{};
  std::optional<Error> error;
  bool ok() const { return !error.has_value(); }
};

class PluginConfig {
 public:
  using Value = nlohmann::json;
  using LoadFailureHandler = std::function<void(const Error&)>;

  // Over the file at `path`. A failed load stops the process with the error
  // text and status 1, unless `onLoadFailure` says otherwise.
  explicit PluginConfig(const std::string& path, LoadFailureHandler onLoadFailure = nullptr);
  explicit PluginConfig(std::shared_ptr<config::Persistor> persistor, LoadFailureHandler onLoadFailure = nullptr);
  PluginConfig(const PluginConfig&) = delete;
  PluginConfig& operator=(const PluginConfig&) = delete;

  Status Erase(const std::string& key);
  bool Exists(const std::string& key) const;
  // Nothing for a missing key or a stored null.
  std::optional<Value> Get(const std::string& key) const;
  TypedValue<bool> GetBool(const std::string& key) const;
  TypedValue<bool> GetBoolWithDefault(const std::string& key, bool def) const;
  TypedValue<double> GetFloat(const std::string& key) const;
  TypedValue<std::vector<double>> GetFloatSlice(const std::string& key) const;
  TypedValue<double> GetFloatWithDefault(const std::string& key, double def) const;
  TypedValue<std::int32_t> GetInt(const std::string& key) const;
  TypedValue<std::vector<std::int32_t>> GetIntSlice(const std::string& key) const;
  TypedValue<std::int32_t> GetIntWithDefault(const std::string& key, std::int32_t def) const;
  TypedValue<std::string> GetString(const std::string& key) const;
  TypedValue<Value> GetStringMap(const std::string& key) const;
  TypedValue<std::map<std::string, std::string>> GetStringMapString(const std::string& key) const;
  TypedValue<std::vector<std::string>> GetStringSlice(const std::string& key) const;
  TypedValue<std::string> GetStringWithDefault(const std::string& key, const std::string& def) const;
  Value GetWithDefault(const std::string& key, const Value& def) const;
  Status Set(const std::string& key, Value value);

 private:
  void EnsureLoaded() const;
  Status SaveLocked();

  std::shared_ptr<config::Persistor> persistor_;
  LoadFailureHandler onLoadFailure_;
  mutable Value values_ = Value::object();
  mutable std::once_flag loaded_;
  mutable std::shared_mutex mutex_;
};

}  // namespace qn::sdk::plugin
