#include "sdk/plugin/plugin_metadata.h"

#include "sdk/json/writer.h"

namespace qn::sdk::plugin {
namespace {

using json::Writer;

// Every member name of the document is plain ASCII: it goes out as written,
// quoted, with its colon and one blank (see Writer::PlainKey), without being
// checked for escapes each time.
void Member(Writer& out, std::string_view written, std::string_view text) { out.PlainKeyString(written, text); }

void Member(Writer& out, std::string_view written, bool value) {
  out.PlainKey(written);
  out.Bool(value);
}

void Member(Writer& out, std::string_view written, int number) {
  out.PlainKey(written);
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
  Member(out, R"("Major": )", version.Major);
  Member(out, R"("Minor": )", version.Minor);
  Member(out, R"("Build": )", version.Build);
  out.EndObject();
}

void Write(Writer& out, const Flag& flag) {
  out.BeginObject();
  Member(out, R"("Name": )", flag.Name);
  Member(out, R"("Description": )", flag.Description);
  Member(out, R"("HasValue": )", flag.HasValue);
  Member(out, R"("Hidden": )", flag.Hidden);
  out.EndObject();
}

void Write(Writer& out, const Command& command) {
  out.BeginObject();
  Member(out, R"("Namespace": )", command.Namespace);
  Member(out, R"("Name": )", command.Name);
  Member(out, R"("Alias": )", command.Alias);
  out.PlainKey(R"("Aliases": )");
  Write(out, command.Aliases);
  Member(out, R"("Description": )", command.Description);
  Member(out, R"("Usage": )", command.Usage);
  out.PlainKey(R"("Flags": )");
  out.BeginArray();
  for (const auto& flag : command.Flags) Write(out, flag);
  out.EndArray();
  Member(out, R"("Hidden": )", command.Hidden);
  Member(out, R"("Stage": )", command.Stage);
  out.EndObject();
}

void Write(Writer& out, const Namespace& ns) {
  out.BeginObject();
  Member(out, R"("ParentName": )", ns.ParentName);
  Member(out, R"("Name": )", ns.Name);
  out.PlainKey(R"("Aliases": )");
  Write(out, ns.Aliases);
  Member(out, R"("Description": )", ns.Description);
  Member(out, R"("Stage": )", ns.Stage);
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
  Member(out, R"("Name": )", metadata.Name);
  out.PlainKey(R"("Aliases": )");
  Write(out, metadata.Aliases);
  out.PlainKey(R"("Version": )");
  Write(out, metadata.Version);
  out.PlainKey(R"("MinCliVersion": )");
  Write(out, metadata.MinCliVersion);
  out.PlainKey(R"("Namespaces": )");
  out.BeginArray();
  for (const auto& ns : metadata.Namespaces) Write(out, ns);
  out.EndArray();
  out.PlainKey(R"("Commands": )");
  out.BeginArray();
  for (const auto& command : metadata.Commands) Write(out, command);
  out.EndArray();
  out.PlainKey(R"("SDKVersion": )");
  Write(out, metadata.SDKVersion);
  Member(out, R"("DelegateBashCompletion": )", metadata.DelegateBashCompletion);
  out.EndObject();
  return text;
}

}  // namespace qn::sdk::plugin
