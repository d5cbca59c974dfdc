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
#include "client/models/virtualconnection.h"

namespace qn::client::models {

// A link to a page; the next page's start token is the `start` query
// parameter of the next link.
struct PageLink : ModelMethods<PageLink> {
  std::string Href;

  static constexpr std::string_view kTypeName = "PageLink";
  static constexpr auto Fields() {
    return std::tuple{Member("href", &PageLink::Href, kAlways, {.required = true, .pattern = kUrlPattern})};
  }
  bool operator==(const PageLink&) const = default;
};

using GetGatewaysOKBodyFirst = PageLink;
using GetGatewaysOKBodyNext = PageLink;
using GetGatewaysGatewayIDVirtualConnectionsOKBodyFirst = PageLink;
using GetGatewaysGatewayIDVirtualConnectionsOKBodyNext = PageLink;
using GetOfferingTypesOfferingTypeLocationsOKBodyFirst = PageLink;
using GetOfferingTypesOfferingTypeLocationsOKBodyNext = PageLink;
using GetLocationsNameOfferingTypesTypeOKBodyFirst = PageLink;
using GetLocationsNameOfferingTypesTypeOKBodyNext = PageLink;
using GetOfferingTypesOfferingTypeSpeedsOKBodyFirst = PageLink;
using GetOfferingTypesOfferingTypeSpeedsOKBodyNext = PageLink;

// The members every envelope shares, with their constraints.
namespace page {
inline constexpr Rules kLimit{.minimum = 1, .maximum = 100};
inline constexpr Rules kTotalCount{.minimum = 0};
inline constexpr Rules kItems{.required = true};
}  // namespace page

struct GetGatewaysOKBody : ModelMethods<GetGatewaysOKBody> {
  std::optional<PageLink> First;
  std::optional<std::vector<Gateway>> Gateways;
  std::int64_t Limit = 0;
  std::optional<PageLink> Next;  // absent on the last page
  std::optional<std::int64_t> TotalCount;

  static constexpr std::string_view kTypeName = "GetGatewaysOKBody";
  static constexpr std::string_view kValidationPrefix = "getGatewaysOK";
  static constexpr auto Fields() {
    using R = GetGatewaysOKBody;
    return std::tuple{
        Member("first", &R::First, kOmit),
        Member("gateways", &R::Gateways, kAlways, page::kItems),
        Member("limit", &R::Limit, kOmit, page::kLimit),
        Member("next", &R::Next, kOmit),
        Member("total_count", &R::TotalCount, kOmit, page::kTotalCount),
    };
  }
  bool operator==(const GetGatewaysOKBody&) const = default;
};

struct GetGatewaysGatewayIDVirtualConnectionsOKBody : ModelMethods<GetGatewaysGatewayIDVirtualConnectionsOKBody> {
  std::optional<PageLink> First;
  std::int64_t Limit = 0;
  std::optional<PageLink> Next;
  std::optional<std::int64_t> TotalCount;
  std::optional<std::vector<Virtualconnection>> VirtualConnections;

  static constexpr std::string_view kTypeName = "GetGatewaysGatewayIDVirtualConnectionsOKBody";
  static constexpr std::string_view kValidationPrefix = "getGatewaysGatewayIdVirtualConnectionsOK";
  static constexpr auto Fields() {
    using R = GetGatewaysGatewayIDVirtualConnectionsOKBody;
    return std::tuple{
        Member("first", &R::First, kOmit),
        Member("limit", &R::Limit, kOmit, page::kLimit),
        Member("next", &R::Next, kOmit),
        Member("total_count", &R::TotalCount, kOmit, page::kTotalCount),
        Member("virtual_connections", &R::VirtualConnections, kAlways, page::kItems),
    };
  }
  bool operator==(const GetGatewaysGatewayIDVirtualConnectionsOKBody&) const = default;
};

struct GetOfferingTypesOfferingTypeLocationsOKBody : ModelMethods<GetOfferingTypesOfferingTypeLocationsOKBody> {
  std::optional<PageLink> First;
  std::int64_t Limit = 0;
  std::optional<std::vector<models::Locations>> Locations;
  std::optional<PageLink> Next;
  std::optional<std::int64_t> TotalCount;

  static constexpr std::string_view kTypeName = "GetOfferingTypesOfferingTypeLocationsOKBody";
  static constexpr std::string_view kValidationPrefix = "getOfferingTypesOfferingTypeLocationsOK";
  static constexpr auto Fields() {
    using R = GetOfferingTypesOfferingTypeLocationsOKBody;
    return std::tuple{
        Member("first", &R::First, kOmit),
        Member("limit", &R::Limit, kOmit, page::kLimit),
        Member("locations", &R::Locations, kAlways, page::kItems),
        Member("next", &R::Next, kOmit),
        Member("total_count", &R::TotalCount, kOmit, page::kTotalCount),
    };
  }
  bool operator==(const GetOfferingTypesOfferingTypeLocationsOKBody&) const = default;
};

struct GetLocationsNameOfferingTypesTypeOKBody : ModelMethods<GetLocationsNameOfferingTypesTypeOKBody> {
  std::optional<std::vector<Crossconnectrouters>> CrossConnectRouters;
  std::optional<PageLink> First;
  std::int64_t Limit = 0;
  std::optional<PageLink> Next;
  std::optional<std::int64_t> TotalCount;

  static constexpr std::string_view kTypeName = "GetLocationsNameOfferingTypesTypeOKBody";
  static constexpr std::string_view kValidationPrefix = "getLocationsNameOfferingTypesTypeOK";
  static constexpr auto Fields() {
    using R = GetLocationsNameOfferingTypesTypeOKBody;
    return std::tuple{
        Member("cross_connect_routers", &R::CrossConnectRouters, kAlways, page::kItems),
        Member("first", &R::First, kOmit),
        Member("limit", &R::Limit, kOmit, page::kLimit),
        Member("next", &R::Next, kOmit),
        Member("total_count", &R::TotalCount, kOmit, page::kTotalCount),
    };
  }
  bool operator==(const GetLocationsNameOfferingTypesTypeOKBody&) const = default;
};

struct GetOfferingTypesOfferingTypeSpeedsOKBody : ModelMethods<GetOfferingTypesOfferingTypeSpeedsOKBody> {
  std::optional<PageLink> First;
  std::int64_t Limit = 0;
  std::optional<PageLink> Next;
  std::optional<std::vector<Offeringspeed>> Speeds;
  std::optional<std::int64_t> TotalCount;

  static constexpr std::string_view kTypeName = "GetOfferingTypesOfferingTypeSpeedsOKBody";
  static constexpr std::string_view kValidationPrefix = "getOfferingTypesOfferingTypeSpeedsOK";
  static constexpr auto Fields() {
    using R = GetOfferingTypesOfferingTypeSpeedsOKBody;
    return std::tuple{
        Member("first", &R::First, kOmit),
        Member("limit", &R::Limit, kOmit, page::kLimit),
        Member("next", &R::Next, kOmit),
        Member("speeds", &R::Speeds, kAlways, page::kItems),
        Member("total_count", &R::TotalCount, kOmit, page::kTotalCount),
    };
  }
  bool operator==(const GetOfferingTypesOfferingTypeSpeedsOKBody&) const = default;
};

QN_MODEL_CODEC(extern, PageLink);
QN_MODEL_CODEC(extern, GetGatewaysOKBody);
QN_MODEL_CODEC(extern, GetGatewaysGatewayIDVirtualConnectionsOKBody);
QN_MODEL_CODEC(extern, GetOfferingTypesOfferingTypeLocationsOKBody);
QN_MODEL_CODEC(extern, GetLocationsNameOfferingTypesTypeOKBody);
QN_MODEL_CODEC(extern, GetOfferingTypesOfferingTypeSpeedsOKBody);

}  // namespace qn::client::models
