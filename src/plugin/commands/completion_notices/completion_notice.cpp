/*
 * Moves a completion notice between a gateway and a local folder, always under one fixed file
 * name. Both directions check the argument, work out the folder and stop at the first error, so no
 * later step runs after a failure. The download opens its target before asking the service and
 * commits it last; the upload asks for the gateway's state first and opens the document only when
 * the gateway is waiting for it.
 */
#include "plugin/commands/completion_notices/completion_notice.h"

#include "client/completion_notices/operations.h"
#include "plugin/i18n/translate.h"
#include "plugin/utils/documents.h"
#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/flag_readers.h"
#include "plugin/utils/hints.h"
#include "plugin/utils/progress.h"
#include "plugin/utils/usage_errors.h"

namespace qn::plugin::commands::completion_notices {
namespace {

namespace cn = client::completion_notices;
using i18n::T;
using sdk::cli::Invocation;

// Shared by both commands: the flags choose only the folder, so a folder filled by Get can be
// handed to Put unchanged.
constexpr std::string_view kFileName = "completion_notice.pdf";
constexpr std::string_view kAwaitingCompletionNotice = "awaiting_completion_notice";

}  // namespace

sdk::Status CompletionNotice::Get(const Invocation& invocation) {
  // Has to pass before Args()[0] is read below.
  if (auto arguments = utils::RequireArguments(invocation, "GATEWAY_ID"); !arguments) return arguments;
  const std::string& id = invocation.Args()[0];
  const std::string folder = utils::GetDirPath(invocation).value_or("");
  UI.Say(T("Fetching Completion Notice for GatewayID:{{.GatewayID}} under account {{.AccountName}} as user "
           "{{.Username}}...",
           utils::ProgressData(Context, {{"GatewayID", utils::Entity(id)}})));

  // Opened before the request, so a folder that cannot be used fails without a call to the
  // service.
  auto file = utils::OpenDownloadTarget(folder, kFileName);
  if (!file) {
    return sdk::Fail(utils::WithHint(utils::FailGotError(file.error(), UI), utils::FileFlagHint(folder, kFileName)));
  }
  cn::GetGatewaysGatewayIDCompletionNoticesParams params;
  // The document reaches the file through this sink, as the returned record is only tested for
  // failure.
  params.Destination = utils::DocumentSink(*file);
  params.GatewayID = id;
  params.Version = Version;
  if (auto document = Client->Call<cn::GetGatewaysGatewayIDCompletionNoticesOperation>(&params); !document) {
    return sdk::Fail(utils::FailGotError(document.error(), UI));
  }
  // Reached only after a successful call; a failed download returns above without committing. The
  // path is announced once this has succeeded too.
  if (auto saved = file->Commit(); !saved) return sdk::Fail(utils::FailGotError(saved.error(), UI));
  UI.Say(T("The Completion Notice has been downloaded at path: {{.FileName}}",
           {{"FileName", utils::Entity(file->path())}}));
  return {};
}

sdk::Status CompletionNotice::Put(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, "GATEWAY_ID"); !arguments) return arguments;
  const std::string& id = invocation.Args()[0];
  const std::string folder = utils::GetInputDirPath(invocation).value_or("");

  auto state = utils::GatewayState(*Client, id, Version);
  if (!state) return sdk::Fail(utils::FailGotError(state.error(), UI));
  // Exact comparison: every other state ends the command with exit status 1 and a hint about that
  // state, before the document is opened.
  if (*state != kAwaitingCompletionNotice) {
    UI.Say(T("The Completion Notice for GatewayID:{{.GatewayID}} can not be uploaded",
             {{"GatewayID", utils::Entity(id)}}));
    return sdk::Fail(sdk::cli::ExitError(1, utils::GatewayStateHint(*state)));
  }
  UI.Say(T("Updating Completion Notice for GatewayID:{{.GatewayID}} under account {{.AccountName}} as user "
           "{{.Username}}...",
           utils::ProgressData(Context, {{"GatewayID", utils::Entity(id)}})));

  auto document = utils::OpenDocument(folder, kFileName);
  if (!document) {
    return sdk::Fail(
        utils::WithHint(utils::FailGotError(document.error(), UI), utils::InputFlagHint(folder, kFileName)));
  }
  cn::PutGatewaysGatewayIDCompletionNoticesParams params;
  params.GatewayID = id;
  // Moves the opened document into the request, so `document` must not be used after this line.
  params.Upfile = std::move(*document);
  params.Version = Version;
  if (auto uploaded = Client->Call<cn::PutGatewaysGatewayIDCompletionNoticesOperation>(&params); !uploaded) {
    return sdk::Fail(utils::FailGotError(uploaded.error(), UI));
  }
  UI.Say(T("Completion Notice updated successfully for GatewayID: {{.GatewayID}} ...",
           {{"GatewayID", utils::Entity(id)}}));
  return {};
}

}  // namespace qn::plugin::commands::completion_notices
