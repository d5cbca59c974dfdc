/*
 * Downloads a gateway's LOA in fixed steps: look up the gateway's state, open the target file,
 * stream the document into it, then commit the file. Each step returns on failure, so a later one
 * can rely on those before it. The success message comes only after the commit.
 */
#include "plugin/commands/loas/loas.h"

#include "client/loas/operations.h"
#include "plugin/i18n/translate.h"
#include "plugin/utils/documents.h"
#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/flag_readers.h"
#include "plugin/utils/hints.h"
#include "plugin/utils/progress.h"
#include "plugin/utils/usage_errors.h"

namespace qn::plugin::commands::loas {
namespace {

namespace loa = client::loas;
using i18n::T;
using sdk::cli::Invocation;

constexpr std::string_view kFileName = "loa_cfa.pdf";
constexpr std::string_view kLoaCreated = "loa_created";

}  // namespace

sdk::Status LOAS::Get(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, "GATEWAY_ID"); !arguments) return arguments;
  const std::string& id = invocation.Args()[0];
  const std::string folder = utils::GetDirPath(invocation).value_or("");

  // The service answers this one lookup without an API version date, and
  // the command has always sent it so.
  auto state = utils::GatewayState(*Client, id, /*version=*/"");
  if (!state) return sdk::Fail(utils::FailGotError(state.error(), UI));
  // Every state but this one ends the command with exit status 1: the message says that the LOA is
  // not available, and the error carries a hint chosen from the state that was read.
  if (*state != kLoaCreated) {
    UI.Say(T("The LOA for GatewayID:{{.GatewayID}} is not available for download", {{"GatewayID", utils::Entity(id)}}));
    return sdk::Fail(sdk::cli::ExitError(1, utils::GatewayStateHint(*state)));
  }
  UI.Say(T("Fetching LOA for GatewayID:{{.GatewayID}} under account {{.AccountName}} as user {{.Username}}...",
           utils::ProgressData(Context, {{"GatewayID", utils::Entity(id)}})));

  // The target is opened before the document is requested, so a folder that cannot be written to
  // fails without a download. The hint is built from the same folder and file name as the attempt.
  auto file = utils::OpenDownloadTarget(folder, kFileName);
  if (!file) {
    return sdk::Fail(utils::WithHint(utils::FailGotError(file.error(), UI), utils::FileFlagHint(folder, kFileName)));
  }
  loa::GetGatewaysGatewayIDLoasParams params;
  params.Destination = utils::DocumentSink(*file);
  params.GatewayID = id;
  params.Version = Version;
  if (auto document = Client->Call<loa::GetGatewaysGatewayIDLoasOperation>(&params); !document) {
    return sdk::Fail(utils::FailGotError(document.error(), UI));
  }
  // Reached only when the call succeeded; a failed download returns above without committing the
  // file.
  if (auto saved = file->Commit(); !saved) return sdk::Fail(utils::FailGotError(saved.error(), UI));
  UI.Say(T("The LOA has been downloaded at path: {{.FileName}}", {{"FileName", utils::Entity(file->path())}}));
  return {};
}

}  // namespace qn::plugin::commands::loas
