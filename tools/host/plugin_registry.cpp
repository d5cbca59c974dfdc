/*
 * Installs plugins and answers which of them are available, with a JSON registry as the only
 * lasting record. Installation asks the executable to describe itself, validates the answer,
 * copies the file and then records it. Every lookup reads the registry again and applies the same
 * validation, so callers can index the required metadata fields without checking them.
 * PluginForNamespace is a search over that list.
 */
#include "host/plugin_registry.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "common/atomic_file.h"
#include "host/config_files.h"
#include "sdk/json/writer.h"

namespace qn::tools::host {
namespace {

using Ordered = nlohmann::ordered_json;

std::string RegistryPath() { return PluginsDir() + "/config.json"; }

// Runs `executable SendMetadata` and returns what it wrote on standard output.
sdk::Result<std::string> AskMetadata(const std::string& executable) {
  int out[2];
  // Close-on-exec shuts both original pipe ends in the plugin; the copy dup2 makes as descriptor 1
  // does not inherit the flag and stays open.
  if (pipe2(out, O_CLOEXEC) != 0) return sdk::Fail("cannot create a pipe");
  pid_t pid = fork();
  if (pid < 0) return sdk::Fail("cannot start " + executable);
  if (pid == 0) {
    dup2(out[1], 1);
    // The plugin gets no input and its error output is discarded, so only standard output reaches
    // the host.
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 2);
    execl(executable.c_str(), executable.c_str(), "SendMetadata", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit avoids flushing the output buffers copied from the
    // parent, and the parent reports exit status 127.
    _exit(127);
  }
  // The parent must close its write end, or read would never see the end of the output.
  close(out[1]);
  std::string output;
  // One limit of 20 seconds covers the whole answer; output that trickles in does not extend it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool timed_out = false;
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd fd{out[0], POLLIN, 0};
    // Zero means the time ran out and a negative result an error such as an interrupting signal.
    // Both return to the top, where the remaining time is computed again.
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[8192];
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  if (timed_out) kill(pid, SIGKILL);
  int status = 0;
  // Collects the child in the timeout case too, so that no zombie process remains.
  waitpid(pid, &status, 0);
  if (timed_out) return sdk::Fail(executable + " did not answer SendMetadata in time");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // Death by a signal is reported as 128 plus its number, as shells do: signal 11 gives 139.
    return sdk::Fail(executable + " failed to answer SendMetadata (exit status " +
                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + ")");
  }
  return output;
}

// The three parts must be JSON integers; 1.0 or "1" is refused.
bool IsVersion(const Ordered& v) {
  return v.is_object() && v.contains("Major") && v["Major"].is_number_integer() && v.contains("Minor") &&
         v["Minor"].is_number_integer() && v.contains("Build") && v["Build"].is_number_integer();
}

// Accepts any JSON value, so array elements that are not objects are simply reported as lacking
// the text.
bool HasText(const Ordered& object, const char* key) {
  return object.is_object() && object.contains(key) && object[key].is_string() &&
         !object[key].get<std::string>().empty();
}

// A file that cannot be read gives an empty registry, which is the normal state before the first
// installation.
Ordered LoadRegistry() {
  auto text = ReadWholeFile(RegistryPath());
  if (!text) return Ordered::object();
  Ordered registry = Ordered::parse(*text, nullptr, false);
  return registry.is_object() ? registry : Ordered::object();
}

}  // namespace

sdk::Status ValidateMetadata(const Ordered& m) {
  if (!m.is_object()) return sdk::Fail("the plugin's metadata is not a JSON object");
  if (!HasText(m, "Name")) return sdk::Fail("the plugin's metadata has no Name");
  if (!m.contains("Version") || !IsVersion(m["Version"])) return sdk::Fail("the plugin's metadata has no valid Version");
  if (!m.contains("Namespaces") || !m["Namespaces"].is_array() || m["Namespaces"].empty()) {
    return sdk::Fail("the plugin's metadata declares no namespace");
  }
  for (const auto& ns : m["Namespaces"]) {
    if (!HasText(ns, "Name")) return sdk::Fail("a namespace in the plugin's metadata has no Name");
  }
  if (!m.contains("Commands") || !m["Commands"].is_array()) return sdk::Fail("the plugin's metadata has no Commands");
  for (const auto& command : m["Commands"]) {
    if (!HasText(command, "Name")) return sdk::Fail("a command in the plugin's metadata has no Name");
    // HasText has already established that the command is an object. The Namespace has to be a
    // string, but it may be empty and is not compared with the declared namespaces.
    if (!command.contains("Namespace") || !command["Namespace"].is_string()) {
      return sdk::Fail("the command " + command["Name"].get<std::string>() + " has no Namespace");
    }
  }
  const std::string name = m["Name"].get<std::string>();
  // InstallPlugin uses the name as both folder and file name, so a slash or a dot name would lead
  // out of the plugin's own folder.
  if (name.find('/') != std::string::npos || name == "." || name == "..") {
    return sdk::Fail("the plugin's name '" + name + "' cannot name a folder");
  }
  return {};
}

sdk::Result<InstalledPlugin> InstallPlugin(const std::string& executable) {
  auto answer = AskMetadata(executable);
  if (!answer) return sdk::Fail(answer.error());
  Ordered metadata = Ordered::parse(*answer, nullptr, false);
  // The whole output must be one JSON text; extra words printed around it make the parse fail.
  if (metadata.is_discarded()) return sdk::Fail(executable + " answered SendMetadata with something that is not JSON");
  if (auto valid = ValidateMetadata(metadata); !valid) return sdk::Fail(valid.error());

  InstalledPlugin plugin;
  plugin.name = metadata["Name"].get<std::string>();
  plugin.location = PluginsDir() + "/" + plugin.name + "/" + plugin.name;
  plugin.metadata = metadata;
  // Copying starts only once the metadata is accepted, so a refused executable leaves nothing in
  // the plugins folder.
  auto bytes = ReadWholeFile(executable);
  if (!bytes) return sdk::Fail(bytes.error());
  // A rename keeps a running copy of an older version intact.
  if (auto copied = WriteFileAtomically(plugin.location, *bytes, 0755, 0700); !copied) return sdk::Fail(copied.error());

  // Recorded after the copy succeeded, so a failed copy adds no entry. Installing the same name
  // again replaces its entry and leaves those of other plugins alone.
  Ordered registry = LoadRegistry();
  registry["Plugins"][plugin.name] = {{"Location", plugin.location}, {"Metadata", metadata}};
  auto text = sdk::json::Write(registry, 2);
  if (!text) return sdk::Fail(text.error());
  if (auto saved = WriteFileAtomically(RegistryPath(), *text, 0600, 0700); !saved) return sdk::Fail(saved.error());
  return plugin;
}

std::vector<InstalledPlugin> InstalledPlugins() {
  std::vector<InstalledPlugin> plugins;
  Ordered registry = LoadRegistry();
  if (!registry.contains("Plugins") || !registry["Plugins"].is_object()) return plugins;
  for (const auto& [name, entry] : registry["Plugins"].items()) {
    // An unusable entry is skipped rather than reported, so one bad record does not hide the other
    // plugins.
    if (!entry.is_object() || !entry.contains("Location") || !entry["Location"].is_string()) continue;
    if (!entry.contains("Metadata") || !ValidateMetadata(entry["Metadata"])) continue;
    plugins.push_back({name, entry["Location"].get<std::string>(), entry["Metadata"]});
  }
  return plugins;
}

// The match is exact, including letter case. If two plugins declare the same word, the one that
// comes first in the registry is returned.
std::optional<InstalledPlugin> PluginForNamespace(const std::string& word) {
  for (auto& plugin : InstalledPlugins()) {
    for (const auto& ns : plugin.metadata["Namespaces"]) {
      if (ns["Name"] == word) return plugin;
    }
  }
  return std::nullopt;
}

}  // namespace qn::tools::host
