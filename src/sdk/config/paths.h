// Where the host keeps its configuration. Every path is worked out anew from
// the environment and the file system at each call, so a change of
// ZEFRACLOUD_CONFIG_HOME or the creation of the newer folder shows at once.
#pragma once

#include <string>
#include <string_view>

namespace qn::sdk::config {

// The host configuration folder:
//  1. ZEFRACLOUD_CONFIG_HOME, unchanged, when it has a value;
//  2. else <home>/.zefracloud when that exists, where <home> is
//     ZEFRACLOUD_HOME / TESMOR_HOME or else the user's home folder;
//  3. else <home>/.tesmor, whether it exists or not.
std::string ConfigDir();
std::string ConfigFilePath();                       // ConfigDir()/config.json
std::string PluginRepoDir();                        // ConfigDir()/plugins
std::string PluginDir(std::string_view pluginName);  // PluginRepoDir()/<name>
std::string CFConfigDir();                          // ConfigDir()/.cf
std::string CFConfigFilePath();                     // CFConfigDir()/config.json

// True when the status of `path` (file or folder) can be read.
bool FileExists(const std::string& path);

// Joins the two with "/" and cleans the result lexically: duplicate
// separators and "." elements go, ".." removes the element before it, and
// an empty result reads ".".
std::string JoinPath(std::string_view first, std::string_view second);
std::string CleanPath(std::string_view path);

}  // namespace qn::sdk::config
