/*
 * Writes the metadata records as one JSON text and works out the names a record answers to.
 * MetadataJSON opens the outer object, and the overloaded Write and Member helpers add to the same
 * Writer, so the order of the calls is the order of the members in the document. A helper opens
 * and closes its own object or array, which lets records nest without shared bookkeeping. The
 * NameAndAliases methods take no part in the writing.
 */
#include "sdk/plugin/plugin_metadata.h"

#include "sdk/json/writer.h"

namespace qn::sdk::plugin {
namespace {

using json::Writer;

// Text has to come in as std::string or std::string_view. A bare char pointer would pick the bool
// overload below, since pointer to bool is a standard conversion and ranks above the one to
// std::string_view.
void Member(Writer& out, std::string_view key, std::string_view text) {
  out.Key(key);
  out.String(text);
}

void Member(Writer& out, std::string_view key, bool value) {
  out.Key(key);
  out.Bool(value);
}

void Member(Writer& out, std::string_view key, int number) {
  out.Key(key);
  out.Int(number);
}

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
  Member(out, "Major", version.Major);
  Member(out, "Minor", version.Minor);
  Member(out, "Build", version.Build);
  out.EndObject();
}

void Write(Writer& out, const Flag& flag) {
  out.BeginObject();
  Member(out, "Name", flag.Name);
  Member(out, "Description", flag.Description);
  Member(out, "HasValue", flag.HasValue);
  Member(out, "Hidden", flag.Hidden);
  out.EndObject();
}

void Write(Writer& out, const Command& command) {
  out.BeginObject();
  Member(out, "Namespace", command.Namespace);
  Member(out, "Name", command.Name);
  Member(out, "Alias", command.Alias);
  out.Key("Aliases");
  Write(out, command.Aliases);
  Member(out, "Description", command.Description);
  Member(out, "Usage", command.Usage);
  out.Key("Flags");
  // Flags is a plain vector, so a command without flags gives [] here, never null as Aliases can.
  out.BeginArray();
  for (const auto& flag : command.Flags) Write(out, flag);
  out.EndArray();
  Member(out, "Hidden", command.Hidden);
  Member(out, "Stage", command.Stage);
  out.EndObject();
}

void Write(Writer& out, const Namespace& ns) {
  out.BeginObject();
  Member(out, "ParentName", ns.ParentName);
  Member(out, "Name", ns.Name);
  out.Key("Aliases");
  Write(out, ns.Aliases);
  Member(out, "Description", ns.Description);
  Member(out, "Stage", ns.Stage);
  out.EndObject();
}

}  // namespace

// A non-empty Aliases hides Alias; unset and empty lists both fall back to it. Name "list" with
// Alias "ls" gives {"list", "ls"}, and with Aliases {"l"} added it gives {"list", "l"}.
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
  Member(out, "Name", metadata.Name);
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
  // Metadata mode overwrites SDKVersion just before this call, so a value set by the plugin itself
  // does not reach the host.
  out.Key("SDKVersion");
  Write(out, metadata.SDKVersion);
  Member(out, "DelegateBashCompletion", metadata.DelegateBashCompletion);
  out.EndObject();
  return text;
}

}  // namespace qn::sdk::plugin
