#include "sdk/plugin/start.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>
#include <ostream>

#include "sdk/config/core_config.h"
#include "sdk/config/paths.h"
#include "sdk/http/proxy_passwords.h"
#include "sdk/i18n/translate.h"
#include "sdk/plugin/plugin_context_impl.h"
#include "sdk/terminal/color.h"
#include "sdk/terminal/console.h"
#include "sdk/terminal/output_check.h"
#include "sdk/terminal/standard_streams.h"

namespace qn::sdk::plugin {
namespace {

int SendMetadata(Plugin& plugin) {
  PluginMetadata metadata = plugin.GetMetadata();
  metadata.SDKVersion = kSDKVersion;
  Result<std::string> document = MetadataJSON(metadata);
  if (!document) {
    std::fprintf(stderr, "%s\n", document.error().Text().c_str());
    return 1;
  }
  // A host that received part of it must not take it for the whole.
  errno = 0;
  if (std::fwrite(document->data(), 1, document->size(), stdout) != document->size()) {
    terminal::NoteWriteFailure(stdout, errno);
  }
  return 0;
}

// Whatever was being built is gone with the stack by now, so there is room
// again to say what happened, as any failure is said.
int ReportOutOfMemory() {
  std::ostream& out = terminal::StandardOutput();
  out << i18n::T("FAILED") << "\n"
      << i18n::T("There was not enough memory to finish the command; it was stopped.") << "\n\n";
  out.flush();
  return 1;
}

int Start(Plugin& plugin, const std::vector<std::string>& args, const ContextFactory& make_context) {
  try {
    // The colour decision is made once, before anything is printed, in both modes.
    terminal::InitColors();
    if (IsMetadataRequest(args)) return SendMetadata(plugin);

#ifdef SIGXFSZ
    // Past the user's file size limit a write then fails with EFBIG, which is
    // reported (and the half-written file removed), instead of the signal
    // ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    http::MaskProxyPasswords();
    std::unique_ptr<PluginContext> context = make_context(plugin.Name());
    i18n::SetT(i18n::Tfunc({context->Locale()}));
    return plugin.Run(*context, args);
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
}

}  // namespace

std::unique_ptr<PluginContext> InitPluginContext(const std::string& plugin_name) {
  std::unique_ptr<config::ReadWriter> repository = config::NewCoreConfig(StopOnConfigurationError);
  return std::make_unique<CorePluginContext>(std::move(repository), config::PluginDir(plugin_name));
}

bool IsMetadataRequest(const std::vector<std::string>& args) { return args.size() == 1 && args[0] == "SendMetadata"; }

int StartWithArgs(Plugin& plugin, const std::vector<std::string>& args, const ContextFactory& make_context) {
  terminal::HoldClosedStandardDescriptors();
  // Output that did not reach its stream makes a success a failure.
  return terminal::CheckedExitStatus(Start(plugin, args, make_context));
}

}  // namespace qn::sdk::plugin
