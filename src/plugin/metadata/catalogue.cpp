/*
 * Holds the plugin's commands as constant rows and turns them into two kinds of command objects.
 * The rows point at shared flag constants; kCatalogue orders pointers to the rows at compile time,
 * and both GetCLICommands and GetPluginCommands walk it, so the two lists have the same commands
 * in the same order. CLICommand keeps the English text ids beside a function that translates them
 * and can bind the row's action, whereas PluginCommand translates at once and carries no action.
 * The translation function therefore has to be installed before GetPluginCommands or Namespaces
 * runs, or their texts come out in English.
 */
#include "plugin/metadata/catalogue.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "plugin/commands/action.h"
#include "plugin/commands/completion_notices/completion_notice.h"
#include "plugin/commands/gateways/gateway.h"
#include "plugin/commands/help_command.h"
#include "plugin/commands/loas/loas.h"
#include "plugin/commands/locations/locations.h"
#include "plugin/commands/offering_speeds/offering_speeds.h"
#include "plugin/commands/virtual_connections/virtual_connection.h"
#include "plugin/i18n/translate.h"

namespace qn::plugin::metadata {
namespace {

using commands::Run;
using commands::completion_notices::CompletionNotice;
using commands::gateways::Gateway;
using commands::loas::LOAS;
using commands::locations::Locations;
using commands::offering_speeds::OfferingSpeeds;
using commands::virtual_connections::VirtualConnection;
using i18n::T;

// One flag as constant data. Rows refer to it by address, so commands that share a flag share its
// wording, and a change here reaches each of them.
struct FlagEntry {
  // May hold a long and a short name in one string, as in "force, f"; it is handed on unsplit.
  std::string_view name;
  // The English text doubles as the message id, so rewording it also changes the key under which
  // the catalogues must carry its translation.
  std::string_view help;
  // True for a flag that takes no value. The host-facing shape stores the opposite, see
  // PluginCommand.
  bool is_switch = false;
};

// Flags shared by several commands.
constexpr FlagEntry kForce{"force, f", "Force the operation without confirmation", true};
constexpr FlagEntry kOutputFormat{"output", "Specify Output Format. Only JSON is supported."};
constexpr FlagEntry kOutputDir{"file", "Output Directory Path"};
constexpr FlagEntry kInputDir{"i", "Input Directory Path"};
constexpr FlagEntry kGatewayBgpAsn{"bgp-asn", "Gateway BGP-ASN"};
constexpr FlagEntry kGatewayCrossConnectRouter{"cross-connect-router", "Gateway Cross Connect Router"};
constexpr FlagEntry kGatewayLocationName{"location-name", "Gateway location"};
constexpr FlagEntry kGatewaySpeedMbps{"speed-mbps", "Speed of the Gateway in mbps"};
constexpr FlagEntry kGatewayType{"type", "Type of the Gateway. Only DEDICATED is supported."};
constexpr FlagEntry kGatewayBgpBaseCidr{"bgp-base-cidr", "BGP base CIDR"};
constexpr FlagEntry kGatewayBgpZefraCidr{"bgp-zefra-cidr", "BGP Zefra CIDR"};
constexpr FlagEntry kGatewayBgpCerCidr{"bgp-cer-cidr", "BGP customer edge router CIDR"};
constexpr FlagEntry kResourceGroupID{
    "resource-group-id",
    "Resource group ID for this resource. If unspecified, the account's default resource group is used"};
constexpr FlagEntry kGatewayCarrierName{"carrier-name", "Gateway CARRIER NAME"};
constexpr FlagEntry kGatewayCustomerName{"customer-name", "Gateway CUSTOMER NAME"};
constexpr FlagEntry kGatewayGlobal{
    "global", "Gateways with global routing can connect to network outside their region. One of true|false"};
constexpr FlagEntry kGatewayName{"name", "Name of the Gateway"};
constexpr FlagEntry kGatewayLOARejectReason{"loa-reject-reason", "Reason for LOA rejection"};
constexpr FlagEntry kGatewayOperationalStatus{"operational-status",
                                             "Gateway Operational Status. One of loa_accepted|loa_rejected"};
constexpr FlagEntry kVirtualConnectionType{"type", "Virtual Connection Type. One of classic|vpc"};
constexpr FlagEntry kVirtualConnectionNetworkID{"network-id", "ID of the Network. Not Required for type Classic."};
constexpr FlagEntry kVirtualConnectionName{"name", "Name of the Virtual Connection"};
// Shares the name "status" with kWaitStatus but describes the values an update takes; a command
// should list just one of the two.
constexpr FlagEntry kVirtualConnectionStatus{"status", "Virtual Connection Status. One of attached|rejected"};
// Flags of the wait commands.
constexpr FlagEntry kWaitOperationalStatus{
    "operational-status", "The operational status to wait for, such as awaiting_completion_notice or provisioned"};
// Repeats the states of kStates in virtual_connection_wait.cpp, which is what Wait checks the
// value against. Nothing ties the two together, so a state added there has to be added here by
// hand.
constexpr FlagEntry kWaitStatus{"status",
                                "The status to wait for. One of pending|attached|approval_pending|rejected|expired|"
                                "deleting|detached_by_network_pending|detached_by_network"};
// The minimum and the default are only help text here, as with kWaitInterval; the row carries no
// default value, and the wait commands get their timing from utils::GetWaitTiming.
constexpr FlagEntry kWaitTimeout{"timeout", "Seconds to wait before giving up, at least 1. Default 3600"};
constexpr FlagEntry kWaitInterval{"interval", "Seconds between two reads, at least 1. Default 10"};
// Switches of gateway-create only; gateway-update takes "global" as a value.
constexpr FlagEntry kGatewayCreateGlobal{
    "global", "Gateways with global routing can connect to network outside their region. Set to false by default",
    true};
constexpr FlagEntry kGatewayCreateMetered{"metered", "Metered billing option. Set to false by default", true};

// The most flags a command has (gateway-create).
constexpr size_t kMaxFlags = 14;

// One row of the catalogue. Flags stops at the first null pointer, so a null between two flags
// would hide those after it. gateway-create fills all 14 places and has no null at the end; help
// has no flags and is all null.
struct CommandEntry {
  std::string_view name;
  std::string_view alias;  // empty: none
  // Used by the command-line shape only; PluginCommand does not pass it on.
  std::string_view category;
  std::string_view description;
  // Starts with a space, because Usage joins it directly to the name.
  std::string_view arguments;                     // follows the command name in the usage line
  std::array<const FlagEntry*, kMaxFlags> flags;  // in order; the unused rest is null
  commands::Action action;                        // what the command does when it runs
};

// Grouped by family; the catalogue lists them sorted by name.
// clang-format off
constexpr CommandEntry kServiceCommands[] = {
    {"virtual-connections", "vcs", "VirtualConnections", "List all Virtual Connections",
     " GATEWAY_ID [--output format]", {&kOutputFormat}, Run<&VirtualConnection::List>},
    {"virtual-connection", "vc", "VirtualConnections", "View details of a Virtual Connection",
     " GATEWAY_ID VIRTUAL_CONNECTION_ID [--output format]", {&kOutputFormat}, Run<&VirtualConnection::Get>},
    {"virtual-connection-create", "vcc", "VirtualConnections", "Create a Virtual Connection",
     " GATEWAY_ID --type TYPE --network-id NETWORK_ID --name VIRTUAL_CONNECTION_NAME [--output format]",
     {&kVirtualConnectionType, &kVirtualConnectionNetworkID, &kVirtualConnectionName, &kOutputFormat},
     Run<&VirtualConnection::Create>},
    {"virtual-connection-delete", "vcd", "VirtualConnections", "Delete a Virtual Connection",
     " GATEWAY_ID VIRTUAL_CONNECTION_ID", {&kForce}, Run<&VirtualConnection::Delete>},
    {"virtual-connection-update", "vcu", "VirtualConnections", "Updates a Virtual Connection",
     " GATEWAY_ID VIRTUAL_CONNECTION_ID [--name NAME] [--status STATUS] [--output format]",
     {&kVirtualConnectionName, &kVirtualConnectionStatus, &kOutputFormat}, Run<&VirtualConnection::Set>},
    {"virtual-connection-wait", "vcw", "VirtualConnections", "Wait for a Virtual Connection to reach a status",
     " GATEWAY_ID VIRTUAL_CONNECTION_ID --status STATUS [--timeout SECONDS] [--interval SECONDS] [--output format]",
     {&kWaitStatus, &kWaitTimeout, &kWaitInterval, &kOutputFormat}, Run<&VirtualConnection::Wait>},

    {"loa", "", "LOA", "Download LOA for a specified gateway", " GATEWAY_ID", {&kOutputDir}, Run<&LOAS::Get>},

    {"gateways", "gws", "Gateways", "List all Gateways", " [--output format]", {&kOutputFormat}, Run<&Gateway::List>},
    {"gateway", "gw", "Gateways", "View details of a Gateway", " GATEWAY_ID [--output format]", {&kOutputFormat},
     Run<&Gateway::Get>},
    {"gateway-create", "gwc", "Gateways", "Create a Gateway",
     " GATEWAY_NAME --bgp-asn BGP_ASN --cross-connect-router CROSS_CONNECT_ROUTER  --location-name LOCATION_NAME"
     " --speed-mbps SPEED_MBPS --type TYPE [--global] [--metered] [--bgp-base-cidr BGP_IP_CIDR]"
     " [--bgp-zefra-cidr BGP_ZEFRA_CIDR] [--bgp-cer-cidr BGP_CER_CIDR] [--resource-group-id RESOURCE_GROUP_ID]"
     " [--carrier-name CARRIER_NAME] [--customer-name CUSTOMER_NAME] [--output format]",
     {&kGatewayBgpAsn, &kGatewayCrossConnectRouter, &kGatewayCreateGlobal, &kGatewayLocationName,
      &kGatewayCreateMetered, &kGatewaySpeedMbps, &kGatewayType, &kGatewayBgpBaseCidr, &kGatewayBgpZefraCidr,
      &kGatewayBgpCerCidr, &kResourceGroupID, &kGatewayCarrierName, &kGatewayCustomerName, &kOutputFormat},
     Run<&Gateway::Create>},
    {"gateway-delete", "gwd", "Gateways", "Delete a Gateway", " GATEWAY_ID", {&kForce}, Run<&Gateway::Delete>},
    {"gateway-update", "gwu", "Gateways", "Update a Gateway",
     " GATEWAY_ID [--global VALUE] [--name NAME] [--speed-mbps SPEED_MBPS] [--loa-reject-reason LOA_REJECT_REASON]"
     " [--operational-status OPERATION_STATUS] [--output format]",
     {&kGatewayGlobal, &kGatewayName, &kGatewaySpeedMbps, &kGatewayLOARejectReason, &kGatewayOperationalStatus,
      &kOutputFormat}, Run<&Gateway::Set>},
    {"gateway-wait", "gww", "Gateways", "Wait for a Gateway to reach an operational status",
     " GATEWAY_ID --operational-status STATUS [--timeout SECONDS] [--interval SECONDS] [--output format]",
     {&kWaitOperationalStatus, &kWaitTimeout, &kWaitInterval, &kOutputFormat}, Run<&Gateway::Wait>},

    {"completion-notice", "cn", "CompletionNotices", "Download Completion Notice for a specified gateway",
     " GATEWAY_ID", {&kOutputDir}, Run<&CompletionNotice::Get>},
    {"completion-notice-update", "cnu", "CompletionNotices", "Update Completion Notice for a specified gateway",
     " GATEWAY_ID", {&kInputDir}, Run<&CompletionNotice::Put>},

    {"offering-speeds", "ospeeds", "OfferingSpeeds",
     "List all Offering Speeds for an offering type. OFFERING_TYPE can be one of DEDICATED|DEDICATED_HOSTING",
     " OFFERING_TYPE [--output format]", {&kOutputFormat}, Run<&OfferingSpeeds::List>},

    {"locations", "locs", "Locations",
     "Lists locations for Quillon offering type. OFFERING_TYPE can be one of DEDICATED|DEDICATED_HOSTING.",
     " OFFERING_TYPE [--output format]", {&kOutputFormat}, Run<&Locations::List>},
    {"location", "loc", "Locations",
     "Retrives location specific information for the given offering type. OFFERING_TYPE can be one of "
     "DEDICATED|DEDICATED_HOSTING.",
     " NAME OFFERING_TYPE [--output format]", {&kOutputFormat}, Run<&Locations::Get>},
};
// clang-format on

constexpr CommandEntry kHelp{"help", "h", "qn", "Show help", " [COMMAND]", {}, commands::RunHelp};

// With the address and undefined-behaviour checks compiled in, the compiler
// no longer takes a function's address for a constant (the test that runs
// every command of the catalogue still holds those builds to this).
#ifndef __SANITIZE_ADDRESS__
static_assert(std::ranges::all_of(kServiceCommands, [](const CommandEntry& entry) { return entry.action != nullptr; }),
              "every command of the catalogue has its action");
#endif

// Catalogue order, fixed when the program is built: the service commands
// sorted by name, then "help".
constexpr auto kCatalogue = [] {
  // One place more than there are service commands, kept for help: 18 rows give an array of 19.
  std::array<const CommandEntry*, std::size(kServiceCommands) + 1> order{};
  for (size_t i = 0; i < std::size(kServiceCommands); ++i) order[i] = &kServiceCommands[i];
  // The last place is still null here and the comparison dereferences its arguments, so the sort
  // must stop before it. Names compare byte by byte, and "-" sorts before letters: "gateway",
  // "gateway-create", "gateway-wait", then "gateways".
  std::sort(order.begin(), order.end() - 1, [](const auto* a, const auto* b) { return a->name < b->name; });
  // Added after the sort so that help stays last; by name it would come before "loa".
  order.back() = &kHelp;
  return order;
}();

constexpr std::string_view kCliprefix = "${COMMAND_NAME} qn ";

// Joins three parts without separators: the row for gateway-delete gives "${COMMAND_NAME} qn
// gateway-delete GATEWAY_ID". The placeholder is left in for the reader of the line to replace,
// and no part is translated.
std::string Usage(const CommandEntry& entry) {
  std::string usage;
  // The exact final length, for example 19 + 14 + 11 = 44 for gateway-delete, so the appends need
  // no further allocation.
  usage.reserve(kCliprefix.size() + entry.name.size() + entry.arguments.size());
  usage.append(kCliprefix).append(entry.name).append(entry.arguments);
  return usage;
}

// The flags of `entry`, each made by `make` from its entry.
template <class Flag, class Make>
std::vector<Flag> Flags(const CommandEntry& entry, Make make) {
  std::vector<Flag> flags;
  // The bound is tested before the element is read; for gateway-create, whose 14 places are all
  // used, the loop would otherwise read past the array.
  size_t count = 0;
  while (count < kMaxFlags && entry.flags[count]) ++count;
  flags.reserve(count);
  for (size_t i = 0; i < count; ++i) flags.push_back(make(*entry.flags[i]));
  return flags;
}

// A command's description or a flag's help text, translated when it is shown.
std::string TranslateHelp(std::string_view id) { return T(id); }

sdk::cli::Command CLICommand(const CommandEntry& entry, const ActionBinder& bind) {
  sdk::cli::Command command;
  command.Name = entry.name;
  // A row such as loa has no alias; without this test it would get an empty string as one.
  if (!entry.alias.empty()) command.Aliases.emplace_back(entry.alias);
  command.Category = entry.category;
  // The id is stored untranslated with the function that translates it, so no T call happens while
  // the command is built. Flags are treated the same way below.
  command.description_id = entry.description;
  command.translate = &TranslateHelp;
  command.Usage = Usage(entry);
  command.Flags = Flags<sdk::cli::Flag>(entry, [](const FlagEntry& flag) {
    return sdk::cli::Flag{std::string(flag.name), {}, flag.is_switch, flag.help, &TranslateHelp};
  });
  // An empty binder leaves the action unset, which suits a caller that only needs names, texts and
  // flags.
  if (bind) command.Action = bind(entry.action);
  return command;
}

// Unlike CLICommand, calls T right here, so the texts are fixed in the language current at the
// time of the call. An empty alias is passed on as an empty string.
sdk::plugin::Command PluginCommand(const CommandEntry& entry) {
  sdk::plugin::Command command;
  command.Namespace = kNamespace;
  command.Name = entry.name;
  command.Alias = entry.alias;
  command.Description = T(entry.description);
  command.Usage = Usage(entry);
  command.Flags = Flags<sdk::plugin::Flag>(entry, [](const FlagEntry& flag) {
    // The third value tells whether the flag takes a value, hence the negation: "force, f" is a
    // switch and gives false, "output" gives true.
    return sdk::plugin::Flag{std::string(flag.name), T(flag.help), !flag.is_switch, false};
  });
  return command;
}

}  // namespace

std::string Cliprefix() { return std::string(kCliprefix); }

// `bind` is called once per row, help included, and only during this call; what it returns is
// stored in the command.
std::vector<sdk::cli::Command> GetCLICommands(const ActionBinder& bind) {
  std::vector<sdk::cli::Command> commands;
  commands.reserve(kCatalogue.size());
  for (const CommandEntry* entry : kCatalogue) commands.push_back(CLICommand(*entry, bind));
  return commands;
}

// Builds and translates the whole list anew on each call, so a result obtained before SetT keeps
// its earlier language.
std::vector<sdk::plugin::Command> GetPluginCommands() {
  std::vector<sdk::plugin::Command> commands;
  commands.reserve(kCatalogue.size());
  for (const CommandEntry* entry : kCatalogue) commands.push_back(PluginCommand(*entry));
  return commands;
}

std::vector<sdk::plugin::Namespace> Namespaces() {
  sdk::plugin::Namespace ns;
  // The same constant that PluginCommand puts in each command's Namespace, so the two cannot drift
  // apart.
  ns.Name = kNamespace;
  ns.Description = T("Manage Quillon");
  return {ns};
}

}  // namespace qn::plugin::metadata
