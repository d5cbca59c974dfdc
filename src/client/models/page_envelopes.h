// The bodies of list replies: one page of items with links to the first and
// the next page. Every list operation has its own envelope; they share one
// shape but differ in the name of the item list and in member order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/models/catalogue.h"
#include "client/models/codec.h"
#include "client/models/gateway.h"
#include "client/models/virtual_connection.h"

namespace qn::client::models {

// A link to a page; the next page's start token is the `start` query
// parameter of the next link.
struct PageLink : ModelMethods<PageLink> {
  std::string Href;

  static constexpr std::string_view kTypeName = "PageLink";
  static constexpr auto Fields() {
    // A link object has to carry an href that fits kUrlPattern; a page without a link is expressed
    // by an empty optional in the envelope, not by an empty Href.
    return std::tuple{Member("href", &PageLink::Href, kAlways, {.required = true, .pattern = kUrlPattern})};
  }
  bool operator==(const PageLink&) const = default;
};


// The members every envelope shares, with their constraints.
namespace page {
// The initial Limit of 0 in each envelope lies below this minimum, so 0 cannot be mistaken for a
// limit that the rule accepts.
inline constexpr Rules kLimit{.minimum = 1, .maximum = 100};
// Zero is a legal total, so the envelopes hold TotalCount as an optional: a count of 0 stays
// distinct from a reply that gives no count.
inline constexpr Rules kTotalCount{.minimum = 0};
// The item lists are optionals, which tells a missing list from a page with no items; code that
// reads one must test it before dereferencing it.
inline constexpr Rules kItems{.required = true};
}  // namespace page

// One page of gateways. A caller walks the whole list by taking the start token from Next and
// asking again until Next is empty.
struct GatewayPage : ModelMethods<GatewayPage> {
  std::optional<PageLink> First;
  std::optional<std::vector<Gateway>> Gateways;
  std::int64_t Limit = 0;
  std::optional<PageLink> Next;  // absent on the last page
  std::optional<std::int64_t> TotalCount;

  // This name and the prefix below follow the service operation, not the struct, so they do not
  // change when the struct is renamed.
  static constexpr std::string_view kTypeName = "GetGatewaysOKBody";
  static constexpr std::string_view kValidationPrefix = "getGatewaysOK";
  static constexpr auto Fields() {
    using R = GatewayPage;
    // If limit and gateways both fail to decode, the failure of gateways is reported, because it
    // is listed earlier, even when limit came first in the text.
    return std::tuple{
        Member("first", &R::First, kOmit),
        Member("gateways", &R::Gateways, kAlways, page::kItems),
        Member("limit", &R::Limit, kOmit, page::kLimit),
        Member("next", &R::Next, kOmit),
        Member("total_count", &R::TotalCount, kOmit, page::kTotalCount),
    };
  }
  bool operator==(const GatewayPage&) const = default;
};

// Members run in alphabetical order of their JSON names, here and in the other envelopes, which
// puts the item list last in this one and first in CrossConnectRouterPage.
struct VirtualConnectionPage : ModelMethods<VirtualConnectionPage> {
  std::optional<PageLink> First;
  std::int64_t Limit = 0;
  std::optional<PageLink> Next;
  std::optional<std::int64_t> TotalCount;
  std::optional<std::vector<VirtualConnection>> VirtualConnections;

  static constexpr std::string_view kTypeName = "GetGatewaysGatewayIDVirtualConnectionsOKBody";
  static constexpr std::string_view kValidationPrefix = "getGatewaysGatewayIdVirtualConnectionsOK";
  static constexpr auto Fields() {
    using R = VirtualConnectionPage;
    return std::tuple{
        Member("first", &R::First, kOmit),
        Member("limit", &R::Limit, kOmit, page::kLimit),
        Member("next", &R::Next, kOmit),
        Member("total_count", &R::TotalCount, kOmit, page::kTotalCount),
        Member("virtual_connections", &R::VirtualConnections, kAlways, page::kItems),
    };
  }
  bool operator==(const VirtualConnectionPage&) const = default;
};

struct LocationPage : ModelMethods<LocationPage> {
  std::optional<PageLink> First;
  std::int64_t Limit = 0;
  // The models:: qualifier is needed: the member has the same name as its element type, and the
  // language forbids a name that changes its meaning inside the class.
  std::optional<std::vector<models::Locations>> Locations;
  std::optional<PageLink> Next;
  std::optional<std::int64_t> TotalCount;

  static constexpr std::string_view kTypeName = "GetOfferingTypesOfferingTypeLocationsOKBody";
  static constexpr std::string_view kValidationPrefix = "getOfferingTypesOfferingTypeLocationsOK";
  static constexpr auto Fields() {
    using R = LocationPage;
    return std::tuple{
        Member("first", &R::First, kOmit),
        Member("limit", &R::Limit, kOmit, page::kLimit),
        Member("locations", &R::Locations, kAlways, page::kItems),
        Member("next", &R::Next, kOmit),
        Member("total_count", &R::TotalCount, kOmit, page::kTotalCount),
    };
  }
  bool operator==(const LocationPage&) const = default;
};

struct CrossConnectRouterPage : ModelMethods<CrossConnectRouterPage> {
  std::optional<std::vector<CrossConnectRouter>> CrossConnectRouters;
  std::optional<PageLink> First;
  std::int64_t Limit = 0;
  std::optional<PageLink> Next;
  std::optional<std::int64_t> TotalCount;

  static constexpr std::string_view kTypeName = "GetLocationsNameOfferingTypesTypeOKBody";
  static constexpr std::string_view kValidationPrefix = "getLocationsNameOfferingTypesTypeOK";
  static constexpr auto Fields() {
    using R = CrossConnectRouterPage;
    // A member sent twice counts with its last occurrence, and a failure noted for the earlier one
    // is dropped: total_count "x" followed by total_count 5 decodes without a failure.
    return std::tuple{
        Member("cross_connect_routers", &R::CrossConnectRouters, kAlways, page::kItems),
        Member("first", &R::First, kOmit),
        Member("limit", &R::Limit, kOmit, page::kLimit),
        Member("next", &R::Next, kOmit),
        Member("total_count", &R::TotalCount, kOmit, page::kTotalCount),
    };
  }
  bool operator==(const CrossConnectRouterPage&) const = default;
};

struct OfferingSpeedPage : ModelMethods<OfferingSpeedPage> {
  std::optional<PageLink> First;
  std::int64_t Limit = 0;
  std::optional<PageLink> Next;
  std::optional<std::vector<OfferingSpeed>> Speeds;
  std::optional<std::int64_t> TotalCount;

  static constexpr std::string_view kTypeName = "GetOfferingTypesOfferingTypeSpeedsOKBody";
  static constexpr std::string_view kValidationPrefix = "getOfferingTypesOfferingTypeSpeedsOK";
  static constexpr auto Fields() {
    using R = OfferingSpeedPage;
    // A member of the reply whose name is not in this table is read and dropped, so a reply with
    // extra members still decodes.
    return std::tuple{
        Member("first", &R::First, kOmit),
        Member("limit", &R::Limit, kOmit, page::kLimit),
        Member("next", &R::Next, kOmit),
        Member("speeds", &R::Speeds, kAlways, page::kItems),
        Member("total_count", &R::TotalCount, kOmit, page::kTotalCount),
    };
  }
  // Vectors compare item by item, so two pages with the same speeds in a different order are not
  // equal.
  bool operator==(const OfferingSpeedPage&) const = default;
};

// Each line needs its counterpart in page_envelopes.cpp; a new envelope adds one to both.
QN_MODEL_CODEC(extern, PageLink);
QN_MODEL_CODEC(extern, GatewayPage);
QN_MODEL_CODEC(extern, VirtualConnectionPage);
QN_MODEL_CODEC(extern, LocationPage);
QN_MODEL_CODEC(extern, CrossConnectRouterPage);
QN_MODEL_CODEC(extern, OfferingSpeedPage);

}  // namespace qn::client::models
