/*
 * Lists the link speeds of one offering type. The argument and the API version date become the
 * request parameters, and ListCommand gets these together with the texts and PrintSpeedTable, the
 * function that turns the returned speeds into rows.
 */
#include "plugin/commands/offering_speeds/offering_speeds.h"

#include "client/offering_speeds/operations.h"
#include "plugin/i18n/translate.h"
#include "plugin/utils/list_command.h"
#include "plugin/utils/progress.h"
#include "plugin/utils/usage_errors.h"
#include "sdk/terminal/control_escapes.h"

namespace qn::plugin::commands::offering_speeds {
namespace {

namespace speeds = client::offering_speeds;
namespace models = client::models;
using i18n::T;
using sdk::cli::Invocation;

void PrintSpeedTable(const std::vector<models::OfferingSpeed>& offering_speeds, sdk::terminal::UI& ui) {
  auto table = ui.NewTable({T("Offering Speed ID"), T("Link Speed (Mbps)")});
  // One row per speed, in the order received; nothing is sorted or merged here, so repeated link
  // speeds show as separate rows.
  for (const auto& speed : offering_speeds) sdk::terminal::AddEscaped(*table, {speed.ID, std::to_string(speed.LinkSpeed)});
  table->Print();
}

}  // namespace

sdk::Status OfferingSpeeds::List(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, "OFFERING TYPE"); !arguments) return arguments;
  // The offering type goes to the service as typed; the service judges it.
  const std::string& offering_type = invocation.Args()[0];
  // The argument is indexed only after RequireArguments has succeeded. Its value is then used
  // twice, in the request and in the progress text, so both name the same offering type.
  speeds::GetOfferingTypesOfferingTypeSpeedsParams params;
  params.OfferingType = offering_type;
  params.Version = Version;
  return utils::ListCommand<speeds::GetOfferingTypesOfferingTypeSpeedsOperation>(
      *this, invocation,
      {T("Listing Offering Speeds for OFFERING TYPE:{{.OfferingType}} under account {{.AccountName}} as user "
         "{{.Username}}...",
         utils::ProgressData(Context, {{"OfferingType", utils::Entity(offering_type)}})),
       T("Failed to list offering speeds for the offering type."),
       T("No offering speeds were found for specified offering type.")},
      std::move(params), PrintSpeedTable);
}

}  // namespace qn::plugin::commands::offering_speeds
