/*
 * Turns one command line into a call of a built-in command or the launch of an installed plugin.
 * RunHost picks the handler by the first word; the handlers parse their own options, work through
 * the session and plugin registry functions, and return 0 or the 1 that Fail gives after printing
 * a message. State passes between runs through files: login leaves a session and, for a sandbox, a
 * link file, which a later Launch reads to set the plugin's environment. Launch ends in execv, so
 * on success nothing after it runs.
 */
#include "host/host_cli.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <map>

#include "common/atomic_file.h"
#include "host/config_files.h"
#include "host/login.h"
#include "host/plugin_registry.h"
#include "sdk/i18n/translate.h"
#include "sdk/json/writer.h"

namespace qn::tools::host {
namespace {

using Ordered = nlohmann::ordered_json;

constexpr const char* kUsage =
    "NAME:\n"
    "  zefracloud - a local stand-in of the host command-line tool\n"
    "\n"
    "USAGE:\n"
    "  zefracloud login [--sandbox STATE_DIR | -a IDENTITY_URL [--cacert CA_FILE]] [-u USER] [-p PASSWORD] [-r REGION]\n"
    "  zefracloud logout\n"
    "  zefracloud config [--locale LOCALE] [--trace true|false|FILE] [--color true|false]\n"
    "  zefracloud plugin install PATH\n"
    "  zefracloud plugin list\n"
    "  zefracloud NAMESPACE COMMAND [ARGS...]   run an installed plugin's command\n"
    "  zefracloud help\n"
    "\n"
    "ENVIRONMENT:\n"
    "  ZEFRACLOUD_CONFIG_HOME   the configuration folder (default: ~/.zefracloud)\n"
    "  ZEFRACLOUD_PASSWORD      password for login when -p is not given (else read from standard input)\n";

// "OK" or "FAILED" in the language the host is configured with: the words
// of the SDK's catalogues, so the host and its plugins report results alike.
std::string ResultWord(std::string_view word) {
  // The main file is read afresh on each call, so a locale saved a moment earlier already applies.
  // If it cannot be loaded the locale stays empty, which lets Fail report even a broken
  // configuration file.
  ConfigFile config = ConfigFile::Main();
  std::string locale;
  if (config.Load() && config.Get("Locale").is_string()) locale = config.Get("Locale").get<std::string>();
  return sdk::i18n::Tfunc({locale})(word);
}

int Fail(const std::string& message) {
  std::cout << ResultWord("FAILED") << "\n" << message << "\n\n";
  return 1;
}

// Options of the form "--name value"; anything else is a positional argument.
struct Options {
  // Keyed by the canonical name, not the spelling typed. A non-empty error means parsing stopped
  // early and the other fields may be incomplete.
  std::map<std::string, std::string> values;
  std::vector<std::string> positional;
  std::string error;
};

// Parsing begins at index `from`, which lets callers skip the command word with 1. With "login -u
// ann -r eu-de", the values become user=ann and region=eu-de.
Options ParseOptions(const std::vector<std::string>& args, size_t from,
                     const std::map<std::string, std::string>& names) {  // spelling -> canonical
  Options options;
  for (size_t i = from; i < args.size(); ++i) {
    auto name = names.find(args[i]);
    if (name == names.end()) {
      // A word with a leading dash that is not in `names` is an error, never a positional
      // argument.
      if (args[i].starts_with("-")) {
        options.error = "Incorrect Usage: unknown flag '" + args[i] + "'";
        return options;
      }
      options.positional.push_back(args[i]);
      continue;
    }
    // For "login -u" the flag sits at index 1 of 2 words, so no value follows it.
    if (i + 1 >= args.size()) {
      options.error = "Incorrect Usage: flag '" + args[i] + "' needs a value";
      return options;
    }
    // The next word is consumed as it stands, even when it begins with a dash. A flag given twice
    // keeps its last value.
    options.values[name->second] = args[++i];
  }
  return options;
}

// Kept beside the session files; Login writes it and Launch reads it.
std::string SandboxLinkPath() { return ConfigDir() + "/sandbox.json"; }

int Login(const std::vector<std::string>& args) {
  Options options = ParseOptions(args, 1,
                                 {{"--sandbox", "sandbox"}, {"-a", "url"}, {"--cacert", "cacert"}, {"-u", "user"},
                                  {"-p", "password"}, {"-r", "region"}});
  if (!options.error.empty()) return Fail(options.error);
  LoginRequest request;
  // Indexing the map yields an empty string for an option that was not given, which later checks
  // read as "not set". Where a default is needed, count() is used instead, so an explicit empty -u
  // stays empty.
  request.identity_url = options.values["url"];
  request.ca_file = options.values["cacert"];
  request.user = options.values.count("user") ? options.values["user"] : "developer@example.com";
  request.region = options.values.count("region") ? options.values["region"] : "us-east";
  // Stays null unless --sandbox is given; the is_object() test near the end relies on this.
  Ordered link;
  if (options.values.count("sandbox")) {
    auto text = ReadWholeFile(options.values["sandbox"] + "/sandbox.json");
    if (!text) return Fail("No running sandbox in " + options.values["sandbox"] + ": " + text.error().Text());
    link = Ordered::parse(*text, nullptr, false);
    if (!link.is_object() || !link.contains("url")) return Fail("The sandbox's sandbox.json cannot be read");
    // Explicit -a and --cacert take precedence over the sandbox's own values, which only fill the
    // gaps.
    if (request.identity_url.empty()) request.identity_url = link["url"].get<std::string>();
    if (request.ca_file.empty()) request.ca_file = link.value("ca_file", "");
  }
  if (request.identity_url.empty()) return Fail("Incorrect Usage: give --sandbox STATE_DIR or -a IDENTITY_URL");
  // A password given with -p wins even when empty, whereas an empty ZEFRACLOUD_PASSWORD counts as
  // unset and leads to the prompt.
  if (options.values.count("password")) {
    request.password = options.values["password"];
  } else if (const char* password = std::getenv("ZEFRACLOUD_PASSWORD"); password && *password) {
    request.password = password;
  } else {
    std::cout << "Password> " << std::flush;
    std::getline(std::cin, request.password);
    std::cout << "\n";
  }
  std::cout << "API endpoint: " << request.identity_url << "\nAuthenticating...\n";
  auto session = RequestSession(request);
  if (!session) return Fail(session.error().Text());
  if (auto stored = StoreSession(request, *session); !stored) return Fail(stored.error().Text());
  // The link is saved only after the session is stored, so a login that fails earlier leaves the
  // previous link as it was. The sandbox's object is kept whole, because Launch needs its url,
  // endpoint and ca_file.
  if (link.is_object()) {
    auto text = sdk::json::Write(link, 2);
    if (auto saved = WriteFileAtomically(SandboxLinkPath(), *text, 0600, 0700); !saved) return Fail(saved.error().Text());
  }
  std::cout << ResultWord("OK") << "\n\n"
            << "API endpoint:   " << request.identity_url << "\n"
            << "Region:         " << request.region << "\n"
            << "User:           " << session->email << "\n"
            << "Account:        " << session->account_name << " (" << session->account_guid << ")\n";
  return 0;
}

int Logout() {
  std::cout << "Logging out...\n";
  if (auto cleared = ClearSession(); !cleared) return Fail(cleared.error().Text());
  std::cout << ResultWord("OK") << "\n";
  return 0;
}

int Config(const std::vector<std::string>& args) {
  Options options =
      ParseOptions(args, 1, {{"--locale", "Locale"}, {"--trace", "Trace"}, {"--color", "ColorEnabled"}});
  if (!options.error.empty()) return Fail(options.error);
  // At least one option is required and stray words are refused; several options may be combined
  // in one call.
  if (options.values.empty() || !options.positional.empty()) {
    return Fail("Incorrect Usage: give one of --locale, --trace or --color");
  }
  // Only the colour setting is checked against fixed words; locale and trace are stored as typed.
  if (options.values.count("ColorEnabled") && options.values["ColorEnabled"] != "true" &&
      options.values["ColorEnabled"] != "false") {
    return Fail("Incorrect Usage: --color takes true or false");
  }
  // The three settings exist in both files, so each file is loaded, changed and saved in turn, the
  // main one first.
  for (auto* file : {"main", "cf"}) {
    ConfigFile config = std::string(file) == "main" ? ConfigFile::Main() : ConfigFile::CloudFoundry();
    if (auto loaded = config.Load(); !loaded) return Fail(loaded.error().Text());
    for (const auto& [key, value] : options.values) config.Set(key, value);
    // SDKVersion belongs to the main schema alone.
    if (std::string(file) == "main") config.Set("SDKVersion", "0.3.0");
    if (auto saved = config.Save(); !saved) return Fail(saved.error().Text());
  }
  // Printed after the saves, so a changed locale already decides the language of this
  // confirmation.
  std::cout << ResultWord("OK") << "\n";
  return 0;
}

// Major 1, Minor 2, Build 3 gives "1.2.3". The three integers must be present, which
// ValidateMetadata ensures for the metadata passed here.
std::string VersionText(const Ordered& v) {
  return std::to_string(v["Major"].get<long long>()) + "." + std::to_string(v["Minor"].get<long long>()) + "." +
         std::to_string(v["Build"].get<long long>());
}

int Plugin(const std::vector<std::string>& args) {
  // The word counts must match exactly; a missing or extra word falls through to the usage error.
  if (args.size() == 3 && args[1] == "install") {
    std::cout << "Installing plugin " << args[2] << "...\n";
    auto installed = InstallPlugin(args[2]);
    if (!installed) return Fail(installed.error().Text());
    std::cout << ResultWord("OK") << "\nPlugin " << installed->name << " " << VersionText(installed->metadata["Version"])
              << " was successfully installed into " << installed->location << ".\n";
    return 0;
  }
  if (args.size() == 2 && args[1] == "list") {
    std::cout << "Listing installed plugins...\n\n";
    std::printf("%-20s %-10s %s\n", "Plugin Name", "Version", "Namespaces");
    for (const auto& plugin : InstalledPlugins()) {
      std::string namespaces;
      // The names are joined with commas, as in "one, two". Indexing without checks relies on
      // InstalledPlugins returning only entries whose metadata passed validation.
      for (const auto& ns : plugin.metadata["Namespaces"]) {
        namespaces += (namespaces.empty() ? "" : ", ") + ns["Name"].get<std::string>();
      }
      std::printf("%-20s %-10s %s\n", plugin.name.c_str(), VersionText(plugin.metadata["Version"]).c_str(),
                  namespaces.c_str());
    }
    return 0;
  }
  return Fail("Incorrect Usage: zefracloud plugin install PATH | zefracloud plugin list");
}

int Help() {
  std::cout << kUsage;
  // Built from the metadata in the registry, so no plugin is started to show help.
  for (const auto& plugin : InstalledPlugins()) {
    std::cout << "\nINSTALLED PLUGIN " << plugin.name << ":\n";
    for (const auto& ns : plugin.metadata["Namespaces"]) {
      std::cout << "  " << ns["Name"].get<std::string>() << "\t" << ns.value("Description", "") << "\n";
    }
    for (const auto& command : plugin.metadata["Commands"]) {
      std::cout << "    " << command["Namespace"].get<std::string>() << " " << command["Name"].get<std::string>()
                << "\t" << command.value("Description", "") << "\n";
    }
  }
  return 0;
}

// Replaces this process with the plugin, passing the words after the namespace.
int Launch(const InstalledPlugin& plugin, const std::vector<std::string>& args) {
  // The namespace word is left out of the plugin's arguments, so the environment is where the
  // plugin learns which of its namespaces was called.
  setenv("ZEFRACLOUD_CLI", "zefracloud", 1);
  setenv("ZEFRACLOUD_PLUGIN_NAMESPACE", args[0].c_str(), 1);
  // A session logged in against a sandbox points the plugin at it (unless the
  // caller named another endpoint) and makes it trust the sandbox's CA.
  if (auto text = ReadWholeFile(SandboxLinkPath())) {
    Ordered link = Ordered::parse(*text, nullptr, false);
    if (link.is_object()) {
      std::string url = link.value("url", "");
      // A plain http url serves as the endpoint itself; with any other url the link's separate
      // "endpoint" value is used, if there is one.
      std::string endpoint = url.starts_with("http://") ? url : link.value("endpoint", "");
      // The final 0 keeps a value already in the environment, while the CA variables below are
      // overwritten.
      if (!endpoint.empty()) setenv("ZEFRACLOUD_QN_API_ENDPOINT", endpoint.c_str(), 0);
      if (std::string ca = link.value("ca_file", ""); !ca.empty()) {
        setenv("SSL_CERT_FILE", ca.c_str(), 1);
        setenv("CURL_CA_BUNDLE", ca.c_str(), 1);
      }
    }
  }
  // The first entry is the program's own path, by convention. "ns list --all" becomes the
  // location, "list" and "--all". The pointers borrow from `plugin` and `args`, which must stay
  // unchanged until execv, and execv needs the closing null pointer.
  std::vector<char*> argv{const_cast<char*>(plugin.location.c_str())};
  for (size_t i = 1; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].c_str()));
  argv.push_back(nullptr);
  // A successful execv discards this process's memory, including any output still buffered.
  std::cout.flush();
  execv(plugin.location.c_str(), argv.data());
  // Reached only when execv fails, since it does not return otherwise.
  return Fail("cannot start the plugin " + plugin.location + ": " + std::strerror(errno));
}

}  // namespace

int RunHost(const std::vector<std::string>& args) {
  // The emptiness test must come first, because the others read args[0].
  if (args.empty() || args[0] == "help" || args[0] == "-h" || args[0] == "--help") return Help();
  const std::string& command = args[0];
  if (command == "login") return Login(args);
  if (command == "logout") return Logout();
  if (command == "config") return Config(args);
  if (command == "plugin") return Plugin(args);
  // Plugins are looked up after the built-in words, so a plugin namespace called "config" could
  // not be reached.
  if (auto plugin = PluginForNamespace(command)) return Launch(*plugin, args);
  return Fail("'" + command + "' is not a registered command. See 'zefracloud help'.");
}

}  // namespace qn::tools::host
