// A gateway: one dedicated connection between a customer's network and the
// cloud, as the service returns it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/models/codec.h"
#include "client/models/page_envelopes.h"

namespace qn::client::models {

// The resource group that owns a gateway.
struct GatewayResourceGroup : ModelMethods<GatewayResourceGroup> {
  std::string ID;

  static constexpr std::string_view kTypeName = "GatewayResourceGroup";
  static constexpr auto Fields() {
    using R = GatewayResourceGroup;
    // The pattern wants the hyphens in their 8-4-4-4-12 places and takes hex digits of either
    // case; being anchored at both ends, it allows nothing around the id.
    return std::tuple{
        Member("id", &R::ID, kOmit,
               {.pattern = "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"}),
    };
  }
  bool operator==(const GatewayResourceGroup&) const = default;
};

// A gateway as read from a reply. Fields() ties each member to its JSON key, so a new member needs
// an entry there as well or it is neither read nor written.
struct Gateway : ModelMethods<Gateway> {
  std::int64_t BgpAsn = 0;
  std::string BgpBaseCidr;
  std::string BgpCerCidr;
  std::int64_t BgpZefraAsn = 0;
  std::string BgpZefraCidr;
  std::string BgpStatus;  // "DOWN" or "UP"
  std::string CompletionNoticeRejectReason;
  // Starts as 0001-01-01T00:00:00Z, for which IsZero() is true. An empty text in the reply gives
  // the Unix epoch instead, and IsZero() is then false.
  DateTime CreatedAt;
  std::string Crn;
  std::string CrossConnectRouter;
  bool Global = false;  // the gateway can reach networks outside its region
  std::string ID;
  std::string LinkStatus;  // "DOWN" or "UP"
  std::string LocationDisplayName;
  std::string LocationName;
  bool Metered = false;
  std::string Name;
  std::string OperationalStatus;
  // Having no group differs from having a group with an empty ID, and == tells the two apart.
  std::optional<GatewayResourceGroup> ResourceGroup;
  std::int64_t SpeedMbps = 0;
  std::string Type;  // e.g. "DEDICATED"

  static constexpr std::string_view kTypeName = "Gateway";
  static constexpr auto Fields() {
    using R = Gateway;
    // The stream decoder looks for a key from the entry after the last one found and wraps round,
    // so the order here affects the speed of reading and not its result.
    return std::tuple{
        Member("bgp_asn", &R::BgpAsn, kOmit),
        Member("bgp_base_cidr", &R::BgpBaseCidr, kOmit),
        Member("bgp_cer_cidr", &R::BgpCerCidr, kOmit),
        Member("bgp_zefra_asn", &R::BgpZefraAsn, kOmit),
        Member("bgp_zefra_cidr", &R::BgpZefraCidr, kOmit),
        Member("bgp_status", &R::BgpStatus, kOmit, {.one_of = "DOWN|UP"}),
        Member("completion_notice_reject_reason", &R::CompletionNoticeRejectReason, kOmit),
        Member("created_at", &R::CreatedAt, kAlways, {.format = "date-time"}),
        Member("crn", &R::Crn, kOmit),
        Member("cross_connect_router", &R::CrossConnectRouter, kOmit),
        Member("global", &R::Global, kAlways),
        Member("id", &R::ID, kOmit),
        Member("link_status", &R::LinkStatus, kOmit, {.one_of = "DOWN|UP"}),
        Member("location_display_name", &R::LocationDisplayName, kOmit),
        Member("location_name", &R::LocationName, kOmit),
        Member("metered", &R::Metered, kAlways),
        Member("name", &R::Name, kOmit),
        Member("operational_status", &R::OperationalStatus, kOmit),
        Member("resource_group", &R::ResourceGroup, kOmit),
        Member("speed_mbps", &R::SpeedMbps, kOmit),
        Member("type", &R::Type, kOmit),
    };
  }
  // Compares ResourceGroup through the == of GatewayResourceGroup, so that operator has to stay.
  bool operator==(const Gateway&) const = default;
};

QN_MODEL_CODEC(extern, GatewayResourceGroup);
QN_MODEL_CODEC(extern, Gateway);

using GatewayPage = Page<Gateway, "gateways", "GetGatewaysOKBody", "getGatewaysOK">;
// "gateways" sorts after "first" and before "limit", so the page's table runs first, gateways,
// limit, next, total_count.
QN_MODEL_CODEC(extern, GatewayPage);

}  // namespace qn::client::models
