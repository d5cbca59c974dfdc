/*
 * Guards an action with checks before it and error translation after it. Failures travel as
 * returned status values; exceptions are turned into the same form, so the usage check at the end
 * sees one kind of result.
 */
#include "plugin/commands/action_wrapper.h"

#include <exception>
#include <new>

#include "plugin/errors/fail_with_error.h"
#include "plugin/errors/invalid_usage_error.h"
#include "plugin/i18n/translate.h"
#include "sdk/cli/app.h"
#include "sdk/terminal/color.h"

namespace qn::plugin::commands {

using i18n::T;
using sdk::cli::ExitError;

sdk::Status PreChecktRequirement(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui,
                                 const sdk::cli::Invocation&) {
  if (!context.IsLoggedIn()) {
    std::string login = sdk::terminal::CommandColor(context.CLIName() + " login");
    return std::unexpected(
        errors::FailWithError(T("Not logged in. Use '{{.Command}}' to log in.", {{"Command", login}}), ui));
  }
  if (context.CloudType() != "public")
    return std::unexpected(errors::FailWithError(T("The operation is only supported in Zefra public cloud."), ui));
  return {};
}

sdk::cli::Action ActionWrapper(sdk::cli::Action action, sdk::plugin::PluginContext& context,
                               sdk::terminal::UI& ui) {
  // The action is moved into the closure, but context and ui are held by reference and must
  // outlive it.
  return [action = std::move(action), &context, &ui](sdk::cli::Invocation& invocation) -> sdk::Status {
    // Stands outside the try block: a refused command returns at once and the action never runs.
    if (sdk::Status ready = PreChecktRequirement(context, ui, invocation); !ready) return ready;

    sdk::Status result;
    try {
      result = action(invocation);
    } catch (const std::bad_alloc&) {
      // Must come before the std::exception handler, which would otherwise catch it as its base
      // class.
      throw;  // start-up reports it, wherever it happens
    } catch (const std::exception& crash) {
      result = sdk::Fail(ExitError(1, crash.what()));
    } catch (...) {
      result = sdk::Fail(ExitError(1, "unknown failure"));
    }

    if (!result && result.error().Is<errors::InvalidUsageError>()) {
      ui.Failed(result.error().Text());
      invocation.app().ShowCommandHelp(invocation.command());
      // The text is empty because the message has just been shown; only the status 2 is left to
      // pass on.
      return sdk::Fail(ExitError(2, ""));
    }
    return result;
  };
}

}  // namespace qn::plugin::commands
