/*
 * Lists the locations for an offering type, and the cross-connect routers of one location. Both
 * methods work alike: they check the arguments, copy them with the API version date into the
 * request parameters, and leave the call and its output to ListCommand. They differ in the
 * operation, the texts and the table function they hand over. Nothing is kept between calls beyond
 * what the ServiceCommand base holds.
 */
#include "plugin/commands/locations/locations.h"

#include "client/locations/operations.h"
#include "plugin/i18n/translate.h"
#include "plugin/utils/list_command.h"
#include "plugin/utils/progress.h"
#include "plugin/utils/usage_errors.h"
#include "sdk/terminal/control_escapes.h"

namespace qn::plugin::commands::locations {
namespace {

namespace loc = client::locations;
namespace models = client::models;
using i18n::T;
using sdk::cli::Invocation;

void PrintLocationTable(const std::vector<models::Locations>& locations, sdk::terminal::UI& ui) {
  // Ten titles for the ten cells of each row below, matched by position. A new column needs its
  // title and its value at the same place in both lists.
  auto table = ui.NewTable({T("Display Name"), T("Name"), T("Building Colocation Owner"), T("Billing Location"),
                            T("Location Type"), T("Market"), T("Market Geography"), T("MZR"), T("Offering Type"),
                            T("VPC Region")});
  for (const auto& location : locations) {
    // Mzr is a boolean and is spelt "true" or "false" here, as plain text that does not go through
    // T.
    sdk::terminal::AddEscaped(*table, {location.DisplayName, location.Name, location.BuildingColocationOwner, location.BillingLocation,
                location.LocationType, location.Market, location.MarketGeography, location.Mzr ? "true" : "false",
                location.OfferingType, location.VpcRegion});
  }
  table->Print();
}

// Serves the single-location command: its rows are routers, not locations, so a location with
// three routers gives three rows.
void PrintRouterTable(const std::vector<models::CrossConnectRouter>& routers, sdk::terminal::UI& ui) {
  auto table = ui.NewTable({T("Router Name"), T("Total Connections")});
  for (const auto& router : routers) sdk::terminal::AddEscaped(*table, {router.RouterName, std::to_string(router.TotalConnections)});
  table->Print();
}

}  // namespace

sdk::Status Locations::List(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, "OFFERING_TYPE"); !arguments) return arguments;
  // The offering type goes to the service as typed; the service judges it.
  const std::string& offering_type = invocation.Args()[0];
  loc::GetOfferingTypesOfferingTypeLocationsParams params;
  params.OfferingType = offering_type;
  params.Version = Version;
  // The three texts are, in order, for progress, for failure and for an empty result; all are
  // strings, so a swap would still compile. offering_type refers to the command's argument and not
  // to params, so moving params in the same call does not disturb the progress text.
  return utils::ListCommand<loc::GetOfferingTypesOfferingTypeLocationsOperation>(
      *this, invocation,
      {T("Listing Quillon Locations for OFFERING TYPE:{{.OfferingType}} under account {{.AccountName}} as user "
         "{{.Username}}...",
         utils::ProgressData(Context, {{"OfferingType", utils::Entity(offering_type)}})),
       T("Failed to list Quillon locations for the given offering type."),
       T("No Quillon locations were found for specified offering type.")},
      std::move(params), PrintLocationTable);
}

sdk::Status Locations::Get(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, "NAME", "OFFERING_TYPE"); !arguments) return arguments;
  const std::string& name = invocation.Args()[0];
  const std::string& offering_type = invocation.Args()[1];
  // Name and Type are both strings taken by position, first NAME and then OFFERING_TYPE, so the
  // compiler would not notice if they were exchanged.
  loc::GetLocationsNameOfferingTypesTypeParams params;
  params.Name = name;
  params.Type = offering_type;
  params.Version = Version;
  return utils::ListCommand<loc::GetLocationsNameOfferingTypesTypeOperation>(
      *this, invocation,
      {T("Fetching information for Location:{{.Location}} and OFFERING TYPE:{{.OfferingType}} under account "
         "{{.AccountName}} as user {{.Username}}...",
         utils::ProgressData(Context,
                             {{"Location", utils::Entity(name)}, {"OfferingType", utils::Entity(offering_type)}})),
       T("Failed to retrieve information for the given location."),
       T("No locations were found for specified offering type.")},
      std::move(params), PrintRouterTable);
}

}  // namespace qn::plugin::commands::locations
