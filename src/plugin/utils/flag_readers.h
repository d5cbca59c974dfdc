// Readers of the service commands' flags. A flag counts as given when it is
// written on the command line under any of its names, also with an empty
// value. A reader returns the flag's value, or, when the flag was not given,
// the usage error "Flag '--NAME' is required." (a command that treats the
// flag as optional takes value_or() of the zero value and ignores it).
// Numbers are read in C notation (0x hexadecimal, a leading 0 octal,
// otherwise decimal); a text that is no such number reads as 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/errors/invalid_usage_error.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"

namespace qn::plugin::utils {

// A flag given with a value its reader cannot take ("1G" for a number,
// "ture" for a true-or-false text).
class MalformedFlagError : public errors::InvalidUsageError {
 public:
  using InvalidUsageError::InvalidUsageError;
};

// Whether `read` failed because the flag's value was malformed (rather than
// because the flag was not given).
template <class T>
bool IsMalformed(const sdk::Result<T>& read) {
  return !read && read.error().template Is<MalformedFlagError>();
}

// The generic readers: `flag` is the flag's name on the command line,
// `shown_name` the name the missing-flag message uses.
sdk::Result<std::string> ReadStringFlag(const sdk::cli::Invocation& invocation, std::string_view flag,
                                        std::string_view shown_name);
sdk::Result<std::int64_t> ReadIntFlag(const sdk::cli::Invocation& invocation, std::string_view flag,
                                      std::string_view shown_name);
sdk::Result<bool> ReadSwitchFlag(const sdk::cli::Invocation& invocation, std::string_view flag,
                                 std::string_view shown_name);
// A value flag holding true or false as text: "1", "t", "T", "TRUE", "true",
// "True" or "0", "f", "F", "FALSE", "false", "False"; the empty text is false.
sdk::Result<bool> ReadBoolTextFlag(const sdk::cli::Invocation& invocation, std::string_view flag,
                                   std::string_view shown_name);

// The readers of the commands, by flag.
// clang-format off
inline sdk::Result<std::string> GetNetworkID(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "network-id", "network-id"); }
inline sdk::Result<std::string> GetType(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "type", "type"); }
inline sdk::Result<std::string> GetDirPath(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "file", "output directory"); }
inline sdk::Result<std::string> GetInputDirPath(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "i", "Input directory"); }
inline sdk::Result<std::int64_t> GetBgpAsn(const sdk::cli::Invocation& i) { return ReadIntFlag(i, "bgp-asn", "bgp-asn"); }
inline sdk::Result<std::string> GetCrossConnectRouter(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "cross-connect-router", "cross-connect-router"); }
inline sdk::Result<bool> GetGlobal(const sdk::cli::Invocation& i) { return ReadSwitchFlag(i, "global", "global"); }
inline sdk::Result<bool> GetGlobalValue(const sdk::cli::Invocation& i) { return ReadBoolTextFlag(i, "global", "global"); }
inline sdk::Result<std::string> GetName(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "name", "name"); }
inline sdk::Result<std::string> GetProvider(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "provider", "provider"); }
inline sdk::Result<std::int64_t> GetSpeedMbps(const sdk::cli::Invocation& i) { return ReadIntFlag(i, "speed-mbps", "speed-mbps"); }
inline sdk::Result<std::string> GetBgpBaseCidr(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "bgp-base-cidr", "bgp-base-cidr"); }
inline sdk::Result<std::string> GetBgpZefraCidr(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "bgp-zefra-cidr", "bgp-zefra-cidr"); }
inline sdk::Result<std::string> GetBgpCerCidr(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "bgp-cer-cidr", "bgp-cer-cidr"); }
inline sdk::Result<bool> GetMetered(const sdk::cli::Invocation& i) { return ReadSwitchFlag(i, "metered", "metered"); }
inline sdk::Result<std::string> GetLocationName(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "location-name", "location-name"); }
inline sdk::Result<std::string> GetResourceGroupID(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "resource-group-id", "resource-group-id"); }
inline sdk::Result<std::string> GetCarrierName(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "carrier-name", "carrier-name"); }
inline sdk::Result<std::string> GetCustomerName(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "customer-name", "customer-name"); }
inline sdk::Result<std::string> GetLoaRejectReason(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "loa-reject-reason", "loa-reject-reason"); }
inline sdk::Result<std::string> GetGatewayOperationalStatus(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "operational-status", "operational-status"); }
inline sdk::Result<std::string> GetStatus(const sdk::cli::Invocation& i) { return ReadStringFlag(i, "status", "status"); }
// clang-format on

}  // namespace qn::plugin::utils
