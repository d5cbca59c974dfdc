/*
 * Builds the paths of the configuration files and folders, all derived from ConfigDir, and cleans
 * them as text without resolving links. ConfigDir looks at the environment and the disk on each
 * call, so its answer can change while the process runs.
 */
#include "sdk/config/paths.h"

#include <sys/stat.h>

#include <vector>

#include "sdk/config/env.h"
#include "sdk/config/home_dir.h"

namespace qn::sdk::config {

std::string ConfigDir() {
  // This override is returned as it stands, with no subfolder added.
  if (std::string dir = EnvConfigDir.Get(); !dir.empty()) return dir;
  std::string home = EnvConfigHome.Get();
  if (home.empty()) home = UserHomeDir();
  std::string current = JoinPath(home, ".zefracloud");
  if (FileExists(current)) return current;
  return JoinPath(home, ".tesmor");
}

std::string ConfigFilePath() { return JoinPath(ConfigDir(), "config.json"); }
std::string PluginRepoDir() { return JoinPath(ConfigDir(), "plugins"); }
std::string PluginDir(std::string_view pluginName) { return JoinPath(PluginRepoDir(), pluginName); }
std::string CFConfigDir() { return JoinPath(ConfigDir(), ".cf"); }
std::string CFConfigFilePath() { return JoinPath(CFConfigDir(), "config.json"); }

// True for folders too; a link whose target is gone, or any other stat failure, counts as absent.
bool FileExists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

std::string JoinPath(std::string_view first, std::string_view second) {
  // Adding the slash to an empty first part would turn a relative path into a rooted one.
  if (first.empty()) return CleanPath(second);
  if (second.empty()) return CleanPath(first);
  std::string joined(first);
  joined += '/';
  joined += second;
  return CleanPath(joined);
}

// Purely textual: "/a/./b//../c" becomes "/a/c", "/.." becomes "/", and an empty path becomes ".".
std::string CleanPath(std::string_view path) {
  const bool rooted = !path.empty() && path.front() == '/';
  std::vector<std::string_view> kept;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view element = path.substr(pos, end - pos);
    pos = end + 1;
    if (element.empty() || element == ".") continue;
    if (element == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!rooted) {
        kept.push_back(element);  // a relative path may climb above its start
      }
      continue;
    }
    kept.push_back(element);
  }
  std::string out = rooted ? "/" : "";
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  return out.empty() ? "." : out;
}

}  // namespace qn::sdk::config
