// qn-cli: chooses the plugin's language, creates the plugin and hands it,
// with the arguments, to start-up.
#include <memory>
#include <string>
#include <vector>

#include "plugin/i18n/translate.h"
#include "plugin/quillon_cli_plugin.h"
#include "sdk/plugin/start.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  qn::plugin::QuillonCliPlugin plugin;
  // The language follows the host's configured locale. Metadata mode reads
  // the configuration for it alone; a command line takes it from the
  // context, which reads the configuration anyway, so it is read once.
  if (qn::sdk::plugin::IsMetadataRequest(args)) {
    qn::plugin::i18n::InitProcessTranslation();
    return qn::sdk::plugin::StartWithArgs(plugin, args);
  }
  return qn::sdk::plugin::StartWithArgs(plugin, args, [](const std::string& plugin_name) {
    std::unique_ptr<qn::sdk::plugin::PluginContext> context = qn::sdk::plugin::InitPluginContext(plugin_name);
    qn::plugin::i18n::InitProcessTranslation(context->Locale());
    return context;
  });
}
