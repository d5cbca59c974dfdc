// The bodies the plugin sends to create and update gateways and virtual
// connections.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/models/codec.h"

namespace qn::client::models {

// The resource group of a new gateway; the id is a UUID (hyphens optional).
struct PostGatewaysParamsBodyResourceGroup : ModelMethods<PostGatewaysParamsBodyResourceGroup> {
  std::string ID;

  static constexpr std::string_view kTypeName = "PostGatewaysParamsBodyResourceGroup";
  static constexpr auto Fields() {
    // An id without hyphens is accepted here, while the pattern on GatewayResourceGroup, the form
    // in replies, insists on them.
    return std::tuple{Member("id", &PostGatewaysParamsBodyResourceGroup::ID, kOmit, {.format = "uuid"})};
  }
  bool operator==(const PostGatewaysParamsBodyResourceGroup&) const = default;
};

// The body that creates a gateway. It has carrier, customer and provider texts for which the
// Gateway record has no members, so they can't be read back from a decoded Gateway.
struct PostGatewaysBody : ModelMethods<PostGatewaysBody> {
  std::int64_t BgpAsn = 0;
  std::string BgpBaseCidr;
  std::string BgpCerCidr;
  std::string BgpZefraCidr;
  std::string CarrierName;
  std::string CrossConnectRouter;
  std::string CustomerName;
  bool Global = false;
  std::string LocationName;
  bool Metered = false;
  std::string Name;
  std::string Provider;
  // Leave it without a value to send no resource group; the id's format is checked by the nested
  // record's own table.
  std::optional<PostGatewaysParamsBodyResourceGroup> ResourceGroup;
  std::int64_t SpeedMbps = 0;
  std::string Type;

  static constexpr std::string_view kTypeName = "PostGatewaysBody";
  // Validation failures start with this name. The nested resource group declares none, as it is a
  // member of this body and not a body itself.
  static constexpr std::string_view kValidationPrefix = "body";
  static constexpr auto Fields() {
    using R = PostGatewaysBody;
    // Global and Metered are plain bools marked kAlways, so a new gateway states both, false
    // included. The other members are marked kOmit and drop out when empty, and no entry here
    // carries a rule on its value.
    return std::tuple{
        Member("bgp_asn", &R::BgpAsn, kOmit),
        Member("bgp_base_cidr", &R::BgpBaseCidr, kOmit),
        Member("bgp_cer_cidr", &R::BgpCerCidr, kOmit),
        Member("bgp_zefra_cidr", &R::BgpZefraCidr, kOmit),
        Member("carrier_name", &R::CarrierName, kOmit),
        Member("cross_connect_router", &R::CrossConnectRouter, kOmit),
        Member("customer_name", &R::CustomerName, kOmit),
        Member("global", &R::Global, kAlways),
        Member("location_name", &R::LocationName, kOmit),
        Member("metered", &R::Metered, kAlways),
        Member("name", &R::Name, kOmit),
        Member("provider", &R::Provider, kOmit),
        Member("resource_group", &R::ResourceGroup, kOmit),
        Member("speed_mbps", &R::SpeedMbps, kOmit),
        Member("type", &R::Type, kOmit),
    };
  }
  bool operator==(const PostGatewaysBody&) const = default;
};

// An update changes only what it carries: `global` goes out when it is set
// (false included), the texts and the speed when they are not empty.
struct PatchGatewaysIDBody : ModelMethods<PatchGatewaysIDBody> {
  // A plain bool could not tell "leave as it is" from "turn off": no value sends no key, while
  // false sends "global": false.
  std::optional<bool> Global;
  // The table does not tie this text to OperationalStatus; a caller that wants both has to set
  // both.
  std::string LoaRejectReason;
  // An empty text is left out of the body, so this update can't clear a name, only replace it.
  std::string Name;
  std::string OperationalStatus;  // "loa_accepted" or "loa_rejected"
  // Zero means no change of speed, for the same reason.
  std::int64_t SpeedMbps = 0;

  static constexpr std::string_view kTypeName = "PatchGatewaysIDBody";
  static constexpr std::string_view kValidationPrefix = "body";
  static constexpr auto Fields() {
    using R = PatchGatewaysIDBody;
    // The choices in one_of are separated by "|", so a further status is added to that one text
    // and to the comment on the member.
    return std::tuple{
        Member("global", &R::Global, kOmit),
        Member("loa_reject_reason", &R::LoaRejectReason, kOmit),
        Member("name", &R::Name, kOmit),
        Member("operational_status", &R::OperationalStatus, kOmit, {.one_of = "loa_accepted|loa_rejected"}),
        Member("speed_mbps", &R::SpeedMbps, kOmit),
    };
  }
  // A Global without a value and a Global of false compare as different, in line with the
  // different bodies they produce.
  bool operator==(const PatchGatewaysIDBody&) const = default;
};

// The body that creates a virtual connection. It has no member for the gateway it belongs to, so
// the caller has to pass that id separately from this record.
struct PostGatewaysGatewayIDVirtualConnectionsBody : ModelMethods<PostGatewaysGatewayIDVirtualConnectionsBody> {
  std::string Name;
  std::string NetworkID;
  std::string Type;

  static constexpr std::string_view kTypeName = "PostGatewaysGatewayIDVirtualConnectionsBody";
  static constexpr std::string_view kValidationPrefix = "body";
  static constexpr auto Fields() {
    using R = PostGatewaysGatewayIDVirtualConnectionsBody;
    return std::tuple{
        Member("name", &R::Name, kOmit),
        Member("network_id", &R::NetworkID, kOmit),
        Member("type", &R::Type, kOmit),
    };
  }
  bool operator==(const PostGatewaysGatewayIDVirtualConnectionsBody&) const = default;
};

// The body that updates a virtual connection. Both members are marked kOmit, so a rename can go
// out without touching the status and the other way round; with both empty the body carries no
// change.
struct PatchGatewaysGatewayIDVirtualConnectionsIDBody
    : ModelMethods<PatchGatewaysGatewayIDVirtualConnectionsIDBody> {
  std::string Name;
  std::string Status;  // "attached" or "rejected"

  static constexpr std::string_view kTypeName = "PatchGatewaysGatewayIDVirtualConnectionsIDBody";
  static constexpr std::string_view kValidationPrefix = "body";
  static constexpr auto Fields() {
    using R = PatchGatewaysGatewayIDVirtualConnectionsIDBody;
    return std::tuple{
        Member("name", &R::Name, kOmit),
        Member("status", &R::Status, kOmit, {.one_of = "attached|rejected"}),
    };
  }
  bool operator==(const PatchGatewaysGatewayIDVirtualConnectionsIDBody&) const = default;
};

// Every record above has its own line here, the nested resource group included; a record added to
// this header needs one too.
QN_MODEL_CODEC(extern, PostGatewaysParamsBodyResourceGroup);
QN_MODEL_CODEC(extern, PostGatewaysBody);
QN_MODEL_CODEC(extern, PatchGatewaysIDBody);
QN_MODEL_CODEC(extern, PostGatewaysGatewayIDVirtualConnectionsBody);
QN_MODEL_CODEC(extern, PatchGatewaysGatewayIDVirtualConnectionsIDBody);

}  // namespace qn::client::models
