// How a plugin describes itself to the host: its name and version, the
// namespace it adds and its commands with their flags. The host only ever
// sees these records as the JSON document written in metadata mode.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/error.h"
#include "sdk/version.h"

namespace qn::sdk::plugin {

// The maturity label of a namespace or command; this plugin leaves it empty.
using Stage = std::string;

struct Flag {
  std::string Name;  // as declared, with a short alias after a comma: "force, f"
  std::string Description;
  bool HasValue = false;
  bool Hidden = false;
};

// Lists held as std::optional are written as null while they were never
// filled, and as [] once created, even empty.
struct Command {
  std::string Namespace;
  std::string Name;
  std::string Alias;
  std::optional<std::vector<std::string>> Aliases;
  std::string Description;
  std::string Usage;
  std::vector<Flag> Flags;
  bool Hidden = false;
  plugin::Stage Stage;

  std::vector<std::string> NameAndAliases() const;
};

struct Namespace {
  std::string ParentName;
  std::string Name;
  std::optional<std::vector<std::string>> Aliases;
  std::string Description;
  plugin::Stage Stage;

  std::vector<std::string> NameAndAliases() const;
};

struct PluginMetadata {
  std::string Name;
  std::optional<std::vector<std::string>> Aliases;
  VersionType Version;
  VersionType MinCliVersion;
  std::vector<Namespace> Namespaces;
  std::vector<Command> Commands;
  VersionType SDKVersion;
  bool DelegateBashCompletion = false;

  std::vector<std::string> NameAndAliases() const;
};

// The metadata document: compact JSON, members in declaration order, no
// line break after it.
Result<std::string> MetadataJSON(const PluginMetadata& metadata);

}  // namespace qn::sdk::plugin
