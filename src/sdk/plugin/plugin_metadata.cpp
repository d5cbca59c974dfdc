#include "sdk/plugin/plugin_metadata.h"

#include "sdk/json/writer.h"

namespace qn::sdk::plugin {
namespace {

using json::Writer;

std::vector<std::string> Prepend(const std::string& name, const std::vector<std::string>& aliases) {
  std::vector<std::string> out{name};
  out.insert(out.end(), aliases.begin(), aliases.end());
  return out;
}

void Write(Writer& out, const std::optional<std::vector<std::string>>& list) {
  if (!list) return out.Null();
  out.BeginArray();
  for (const auto& item : *list) out.String(item);
  out.EndArray();
}

void Write(Writer& out, const VersionType& version) {
  out.BeginObject();
  out.Key("Major");
  out.Int(version.Major);
  out.Key("Minor");
  out.Int(version.Minor);
  out.Key("Build");
  out.Int(version.Build);
  out.EndObject();
}

void Write(Writer& out, const Flag& flag) {
  out.BeginObject();
  out.Key("Name");
  out.String(flag.Name);
  out.Key("Description");
  out.String(flag.Description);
  out.Key("HasValue");
  out.Bool(flag.HasValue);
  out.Key("Hidden");
  out.Bool(flag.Hidden);
  out.EndObject();
}

void Write(Writer& out, const Command& command) {
  out.BeginObject();
  out.Key("Namespace");
  out.String(command.Namespace);
  out.Key("Name");
  out.String(command.Name);
  out.Key("Alias");
  out.String(command.Alias);
  out.Key("Aliases");
  Write(out, command.Aliases);
  out.Key("Description");
  out.String(command.Description);
  out.Key("Usage");
  out.String(command.Usage);
  out.Key("Flags");
  out.BeginArray();
  for (const auto& flag : command.Flags) Write(out, flag);
  out.EndArray();
  out.Key("Hidden");
  out.Bool(command.Hidden);
  out.Key("Stage");
  out.String(command.Stage);
  out.EndObject();
}

void Write(Writer& out, const Namespace& ns) {
  out.BeginObject();
  out.Key("ParentName");
  out.String(ns.ParentName);
  out.Key("Name");
  out.String(ns.Name);
  out.Key("Aliases");
  Write(out, ns.Aliases);
  out.Key("Description");
  out.String(ns.Description);
  out.Key("Stage");
  out.String(ns.Stage);
  out.EndObject();
}

}  // namespace

std::string VersionType::String() const {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build);
}

std::vector<std::string> Command::NameAndAliases() const {
  if (Aliases && !Aliases->empty()) return Prepend(Name, *Aliases);
  if (!Alias.empty()) return {Name, Alias};
  return {Name};
}

std::vector<std::string> Namespace::NameAndAliases() const { return Prepend(Name, Aliases.value_or(std::vector<std::string>{})); }

std::vector<std::string> PluginMetadata::NameAndAliases() const { return Prepend(Name, Aliases.value_or(std::vector<std::string>{})); }

Result<std::string> MetadataJSON(const PluginMetadata& metadata) {
  std::string text;
  text.reserve(16384);
  Writer out(text);
  out.BeginObject();
  out.Key("Name");
  out.String(metadata.Name);
  out.Key("Aliases");
  Write(out, metadata.Aliases);
  out.Key("Version");
  Write(out, metadata.Version);
  out.Key("MinCliVersion");
  Write(out, metadata.MinCliVersion);
  out.Key("Namespaces");
  out.BeginArray();
  for (const auto& ns : metadata.Namespaces) Write(out, ns);
  out.EndArray();
  out.Key("Commands");
  out.BeginArray();
  for (const auto& command : metadata.Commands) Write(out, command);
  out.EndArray();
  out.Key("SDKVersion");
  Write(out, metadata.SDKVersion);
  out.Key("DelegateBashCompletion");
  out.Bool(metadata.DelegateBashCompletion);
  out.EndObject();
  return text;
}

}  // namespace qn::sdk::plugin
