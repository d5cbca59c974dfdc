// The completion-notice commands: completion-notice (Get) downloads a
// gateway's completion notice into a folder, completion-notice-update (Put)
// uploads one from a folder once the gateway awaits it. A fresh
// CompletionNotice is made for every command run.
#pragma once

#include <memory>
#include <string>

#include "plugin/commands/service_command.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::completion_notices {

struct CompletionNotice : ServiceCommand {
  sdk::Status Get(const sdk::cli::Invocation& invocation);
  sdk::Status Put(const sdk::cli::Invocation& invocation);
};

}  // namespace qn::plugin::commands::completion_notices
