// A virtual connection: the attachment of a gateway to one cloud network.
#pragma once

#include <string>

#include "client/models/codec.h"
#include "client/models/page_envelopes.h"

namespace qn::client::models {

struct VirtualConnection : ModelMethods<VirtualConnection> {
  DateTime CreatedAt;
  std::string ID;
  std::string Name;
  std::string NetworkAccount;
  std::string NetworkID;  // not needed for the classic type
  std::string Status;
  std::string Type;  // "classic" or "vpc"

  static constexpr std::string_view kTypeName = "Virtualconnection";
  static constexpr auto Fields() {
    using R = VirtualConnection;
    // Table order decides which failing member a decode reports first. No entry sets required, and
    // the text check is meant for non-empty values, so an empty status breaks no rule while
    // "active" does. The status list is two joined literals: the first must keep its closing "|",
    // or deleting and detached_by_network_pending would merge into one value.
    return std::tuple{
        Member("created_at", &R::CreatedAt, kAlways, {.format = "date-time"}),
        Member("id", &R::ID, kOmit),
        Member("name", &R::Name, kOmit),
        Member("network_account", &R::NetworkAccount, kOmit),
        Member("network_id", &R::NetworkID, kOmit),
        Member("status", &R::Status, kOmit,
               {.one_of = "pending|attached|approval_pending|rejected|expired|deleting|"
                          "detached_by_network_pending|detached_by_network"}),
        Member("type", &R::Type, kOmit, {.one_of = "classic|vpc"}),
    };
  }
  // Compares member by member, so a field added above counts here at once, while the table needs
  // an entry of its own.
  bool operator==(const VirtualConnection&) const = default;
};

QN_MODEL_CODEC(extern, VirtualConnection);

using VirtualConnectionPage = Page<VirtualConnection, "virtual_connections", "GetGatewaysGatewayIDVirtualConnectionsOKBody",
                                   "getGatewaysGatewayIdVirtualConnectionsOK">;
QN_MODEL_CODEC(extern, VirtualConnectionPage);

}  // namespace qn::client::models
