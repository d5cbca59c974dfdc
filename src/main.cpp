// qn-cli: chooses the plugin's language, creates the plugin and hands it,
// with the arguments, to start-up.
#include <string>
#include <vector>

#include "plugin/i18n/translate.h"
#include "plugin/quillon_cli_plugin.h"
#include "sdk/plugin/start.h"

int main(int argc, char** argv) {
  qn::plugin::i18n::InitProcessTranslation();
  qn::plugin::QuillonCliPlugin plugin;
  return qn::sdk::plugin::StartWithArgs(plugin, std::vector<std::string>(argv + 1, argv + argc));
}
