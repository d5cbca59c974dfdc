#include "plugin/quillon_cli_plugin.h"

#include <cstdlib>

#include "plugin/commands/action_wrapper.h"
#include "plugin/i18n/translate.h"
#include "plugin/metadata/catalogue.h"
#include "sdk/cli/flag_parser.h"
#include "sdk/terminal/color.h"
#include "sdk/terminal/terminal_ui.h"
#include "sdk/trace/printer.h"
#include "sdk/trace/sanitize.h"

namespace qn::plugin {
namespace {

using i18n::T;

constexpr std::string_view kPlaceholder = "${COMMAND_NAME}";

// The trace setting: the environment first, then the host's configuration.
std::string TraceSetting(const sdk::plugin::PluginContext& context) {
  for (const char* name : {"ZEFRACLOUD_TRACE", "TESMOR_TRACE"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return context.Trace();
}

void InitTrace(const sdk::plugin::PluginContext& context) {
  sdk::trace::SetLogger(sdk::trace::NewLogger(TraceSetting(context)));
}

std::string ReplacePlaceholder(std::string text, const std::string& cli_name) {
  for (size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at + cli_name.size()))
    text.replace(at, kPlaceholder.size(), cli_name);
  return text;
}

}  // namespace

sdk::plugin::PluginMetadata QuillonCliPlugin::GetMetadata() {
  sdk::plugin::PluginMetadata metadata;
  metadata.Name = Name();
  metadata.Version = kPluginVersion;
  metadata.MinCliVersion = kMinCliVersion;
  metadata.Namespaces = metadata::Namespaces();
  metadata.Commands = metadata::GetPluginCommands();
  return metadata;
}

sdk::cli::App GetCliApp(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui,
                        commands::ClientFactory make_client) {
  sdk::cli::App app;
  app.Name = metadata::Cliprefix();
  app.Name.pop_back();  // "${COMMAND_NAME} qn"
  app.Usage = T("Manage Quillon CLI");
  app.help_texts.name = T("NAME:");
  app.help_texts.usage = T("USAGE:");
  app.help_texts.options = T("OPTIONS:");
  app.help_texts.commands = T("COMMANDS:");
  app.help_texts.more_information =
      T("Enter '{{.CmdHelp}}' for more information about a command.", {{"CmdHelp", "{{.Name}} help [command]"}});
  app.suggestion_line = [](std::string_view suggestion) {
    return T("Did you mean '{{.Suggestion}}'?", {{"Suggestion", std::string(suggestion)}}) + "\n";
  };
  // Every command runs its catalogue row's action inside the wrapper.
  const commands::ActionScope scope{context, ui, std::move(make_client)};
  app.Commands = metadata::GetCLICommands([&scope](commands::Action action) {
    return commands::ActionWrapper(
        [action, scope](sdk::cli::Invocation& invocation) { return action(scope, invocation); }, scope.context,
        scope.ui);
  });
  return app;
}

int QuillonCliPlugin::Run(sdk::plugin::PluginContext& context, const std::vector<std::string>& args) {
  // The standard UI writes to standard output, where the application writes
  // by default; a UI of the caller's gets the application's output as well.
  const bool caller_ui = ui_ != nullptr;
  if (!ui_) ui_ = sdk::terminal::NewStdUI();
  InitTrace(context);

  sdk::cli::App app = GetCliApp(context, *ui_);
  app.Version = kPluginVersion.String();
  if (caller_ui) app.out = &ui_->Writer();
  // The version line too: it starts with the application's name.
  app.help_filter = [cli_name = context.CLIName()](std::string text) {
    return ReplacePlaceholder(std::move(text), cli_name);
  };

  std::vector<std::string> argv{metadata::kNamespace};
  argv.insert(argv.end(), args.begin(), args.end());
  sdk::Result<int> status = app.Run(argv);
  if (status) return *status;
  return ReportFailure(status.error(), *ui_);
}

int ReportFailure(const sdk::Error& error, sdk::terminal::UI& ui) {
  // The failure is shown as "FAILED" alone: its text goes only to a trace, masked when one is written.
  if (auto& trace = sdk::trace::Logger(); trace.Writes()) {
    trace.Println(T("Failing with error: ") + " " + sdk::trace::Sanitize(error.Text()));
  }
  ui.Say(sdk::terminal::FailureColor(T("FAILED")));
  return error.Is<sdk::cli::FlagError>() ? 2 : 1;
}

}  // namespace qn::plugin
