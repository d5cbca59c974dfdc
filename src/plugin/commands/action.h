// What a command does when it runs. Each command's action sits in its row of
// the catalogue (src/plugin/metadata/catalogue.cpp), beside its name, so a
// command the help offers always has one. A service command's action is
// written Run<&Gateway::List>: every run makes a fresh command record and
// calls that one method on it.
#pragma once

#include "plugin/commands/service_command.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands {

// What every action is given besides the invocation.
struct ActionScope {
  sdk::plugin::PluginContext& context;
  sdk::terminal::UI& ui;
  ClientFactory make_client;  // none: the client of the service endpoint
};

using Action = sdk::Status (*)(const ActionScope& scope, sdk::cli::Invocation& invocation);

namespace detail {
template <class Method>
struct CommandOf;
template <class C>
struct CommandOf<sdk::Status (C::*)(const sdk::cli::Invocation&)> {
  using Type = C;
};
}  // namespace detail

// The action that calls `method` on a fresh record of its command family.
template <auto method>
sdk::Status Run(const ActionScope& scope, sdk::cli::Invocation& invocation) {
  using Command = typename detail::CommandOf<decltype(method)>::Type;
  Command command{NewServiceCommand(scope.ui, scope.context)};
  if (scope.make_client) command.Client = scope.make_client();
  return (command.*method)(invocation);
}

}  // namespace qn::plugin::commands
