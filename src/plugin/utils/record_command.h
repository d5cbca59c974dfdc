// A command that shows the one record its operation returns (a gateway or a
// virtual connection, read, created or updated), from its progress line to
// its output.
#pragma once

#include <string>

#include "plugin/commands/service_command.h"
#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/json_output.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"

namespace qn::plugin::utils {

// The output mode is read from "--output" once; the progress line, unless
// JSON; `params` to `Operation`; then the record as indented JSON or as
// `print` shows it (the detail view). A failure is reported by FailGotError.
template <class Operation, class Print>
sdk::Status RecordCommand(commands::ServiceCommand& command, const sdk::cli::Invocation& invocation,
                          const std::string& progress, const typename Operation::Params& params, Print&& print) {
  const bool json = IsJSONFormat(GetOutputFormat(invocation));
  if (!json) command.UI.Say(progress);
  auto reply = command.Client->Call<Operation>(&params);
  if (!reply) return sdk::Fail(FailGotError(reply.error(), command.UI));
  if (json) {
    WriteJSON(reply->Payload, command.UI);
  } else {
    print(reply->Payload, command.UI);
  }
  return {};
}

}  // namespace qn::plugin::utils
