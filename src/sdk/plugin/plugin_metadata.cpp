#include "sdk/plugin/plugin_metadata.h"

#include "sdk/json/writer.h"

namespace qn::sdk::plugin {
namespace {

using json::Value;

std::vector<std::string> Prepend(const std::string& name, const std::vector<std::string>& aliases) {
  std::vector<std::string> out{name};
  out.insert(out.end(), aliases.begin(), aliases.end());
  return out;
}

Value ToJSON(const std::optional<std::vector<std::string>>& list) {
  if (!list) return nullptr;
  Value out = Value::array();
  for (const auto& item : *list) out.push_back(item);
  return out;
}

Value ToJSON(const VersionType& version) {
  Value out = Value::object();
  out["Major"] = version.Major;
  out["Minor"] = version.Minor;
  out["Build"] = version.Build;
  return out;
}

Value ToJSON(const Flag& flag) {
  Value out = Value::object();
  out["Name"] = flag.Name;
  out["Description"] = flag.Description;
  out["HasValue"] = flag.HasValue;
  out["Hidden"] = flag.Hidden;
  return out;
}

Value ToJSON(const Command& command) {
  Value out = Value::object();
  out["Namespace"] = command.Namespace;
  out["Name"] = command.Name;
  out["Alias"] = command.Alias;
  out["Aliases"] = ToJSON(command.Aliases);
  out["Description"] = command.Description;
  out["Usage"] = command.Usage;
  Value flags = Value::array();
  for (const auto& flag : command.Flags) flags.push_back(ToJSON(flag));
  out["Flags"] = std::move(flags);
  out["Hidden"] = command.Hidden;
  out["Stage"] = command.Stage;
  return out;
}

Value ToJSON(const Namespace& ns) {
  Value out = Value::object();
  out["ParentName"] = ns.ParentName;
  out["Name"] = ns.Name;
  out["Aliases"] = ToJSON(ns.Aliases);
  out["Description"] = ns.Description;
  out["Stage"] = ns.Stage;
  return out;
}

}  // namespace

std::vector<std::string> Command::NameAndAliases() const {
  if (Aliases && !Aliases->empty()) return Prepend(Name, *Aliases);
  if (!Alias.empty()) return {Name, Alias};
  return {Name};
}

std::vector<std::string> Namespace::NameAndAliases() const { return Prepend(Name, Aliases.value_or(std::vector<std::string>{})); }

std::vector<std::string> PluginMetadata::NameAndAliases() const { return Prepend(Name, Aliases.value_or(std::vector<std::string>{})); }

Result<std::string> MetadataJSON(const PluginMetadata& metadata) {
  Value doc = Value::object();
  doc["Name"] = metadata.Name;
  doc["Aliases"] = ToJSON(metadata.Aliases);
  doc["Version"] = ToJSON(metadata.Version);
  doc["MinCliVersion"] = ToJSON(metadata.MinCliVersion);
  Value namespaces = Value::array();
  for (const auto& ns : metadata.Namespaces) namespaces.push_back(ToJSON(ns));
  doc["Namespaces"] = std::move(namespaces);
  Value commands = Value::array();
  for (const auto& command : metadata.Commands) commands.push_back(ToJSON(command));
  doc["Commands"] = std::move(commands);
  doc["SDKVersion"] = ToJSON(metadata.SDKVersion);
  doc["DelegateBashCompletion"] = metadata.DelegateBashCompletion;
  return json::Write(doc);
}

}  // namespace qn::sdk::plugin
