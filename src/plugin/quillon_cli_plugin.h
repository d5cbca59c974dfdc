// qn-cli as a plugin of the host: its metadata, and the run of one command
// line through the command-line application built from the catalogue.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugin/commands/service_command.h"
#include "plugin_version.h"
#include "sdk/cli/app.h"
#include "sdk/plugin/plugin.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin {

inline constexpr sdk::VersionType kPluginVersion{kPluginVersionMajor, kPluginVersionMinor, kPluginVersionBuild};
inline constexpr sdk::VersionType kMinCliVersion{0, 13, 1};

class QuillonCliPlugin : public sdk::plugin::Plugin {
 public:
  // Without a UI, Run uses the standard streams.
  explicit QuillonCliPlugin(std::unique_ptr<sdk::terminal::UI> ui = nullptr) : ui_(std::move(ui)) {}

  sdk::plugin::PluginMetadata GetMetadata() override;
  std::string Name() override { return "qn-cli"; }
  // Exit status: 0 success, 1 failure, 2 usage error (a flag error too), 3 an
  // unknown first word.
  int Run(sdk::plugin::PluginContext& context, const std::vector<std::string>& args) override;

 private:
  std::unique_ptr<sdk::terminal::UI> ui_;
};

// The application: name "${COMMAND_NAME} qn", the catalogue's commands with
// their wrapped actions, the translated help headings. Every service command
// gets its client from `make_client` when one is given (tests put a fake in).
sdk::cli::App GetCliApp(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui,
                        commands::ClientFactory make_client = nullptr);

// Reports an error that ended the run without an exit status of its own: its
// text goes to the trace, "FAILED" to the user. Returns the exit status: 2 for
// a flag error (a usage error like any other), 1 for every other failure.
int ReportFailure(const sdk::Error& error, sdk::terminal::UI& ui);

}  // namespace qn::plugin
