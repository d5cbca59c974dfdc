// The ordering catalogue: locations where gateways can be ordered, the
// cross-connect routers of a location and the speeds on offer.
#pragma once

#include <cstdint>
#include <string>

#include "client/models/codec.h"
#include "client/models/page_envelopes.h"

namespace qn::client::models {

// One record is a single location, despite the plural name; LocationPage below is the page of
// them.
struct Locations : ModelMethods<Locations> {
  std::string BillingLocation;
  std::string BuildingColocationOwner;
  std::string DisplayName;
  std::string LocationType;
  std::string Market;
  std::string MarketGeography;
  // A missing member, null and false all decode to false, and false is left out on writing, so an
  // explicit "mzr": false does not survive a round trip.
  bool Mzr = false;
  std::string Name;
  std::string OfferingType;
  std::string VpcRegion;

  static constexpr std::string_view kTypeName = "Locations";
  static constexpr auto Fields() {
    using R = Locations;
    // Entry order is the order of writing and validation. A member without an entry here would be
    // neither decoded nor written. No entry passes rules, so each gets the default ones.
    return std::tuple{
        Member("billing_location", &R::BillingLocation, kOmit),
        Member("building_colocation_owner", &R::BuildingColocationOwner, kOmit),
        Member("display_name", &R::DisplayName, kOmit),
        Member("location_type", &R::LocationType, kOmit),
        Member("market", &R::Market, kOmit),
        Member("market_geography", &R::MarketGeography, kOmit),
        Member("mzr", &R::Mzr, kOmit),
        Member("name", &R::Name, kOmit),
        Member("offering_type", &R::OfferingType, kOmit),
        Member("vpc_region", &R::VpcRegion, kOmit),
    };
  }
  // Also compares the ModelMethods base, whose own defaulted operator== is what keeps this one
  // from being deleted.
  bool operator==(const Locations&) const = default;
};

struct CrossConnectRouter : ModelMethods<CrossConnectRouter> {
  std::string RouterName;
  // Signed 64-bit: a number above INT64_MAX fails the whole decode instead of wrapping.
  std::int64_t TotalConnections = 0;

  // Shown in decoding errors, so changing it to match the C++ name would change those texts.
  static constexpr std::string_view kTypeName = "Crossconnectrouters";
  static constexpr auto Fields() {
    using R = CrossConnectRouter;
    return std::tuple{
        Member("router_name", &R::RouterName, kOmit),
        Member("total_connections", &R::TotalConnections, kOmit),
    };
  }
  bool operator==(const CrossConnectRouter&) const = default;
};

struct OfferingSpeed : ModelMethods<OfferingSpeed> {
  std::string ID;
  // A speed of 0 is treated as empty and left out; 1000 is written.
  std::int64_t LinkSpeed = 0;  // megabits per second

  static constexpr std::string_view kTypeName = "Offeringspeed";
  static constexpr auto Fields() {
    using R = OfferingSpeed;
    return std::tuple{
        Member("id", &R::ID, kOmit),
        Member("link_speed", &R::LinkSpeed, kOmit),
    };
  }
  bool operator==(const OfferingSpeed&) const = default;
};

// Each extern line needs its counterpart in catalogue.cpp, or users of the codec fail to link.
QN_MODEL_CODEC(extern, Locations);
QN_MODEL_CODEC(extern, CrossConnectRouter);
QN_MODEL_CODEC(extern, OfferingSpeed);

using LocationPage = Page<Locations, "locations", "GetOfferingTypesOfferingTypeLocationsOKBody",
                          "getOfferingTypesOfferingTypeLocationsOK">;
using CrossConnectRouterPage = Page<CrossConnectRouter, "cross_connect_routers",
                                    "GetLocationsNameOfferingTypesTypeOKBody", "getLocationsNameOfferingTypesTypeOK">;
using OfferingSpeedPage = Page<OfferingSpeed, "speeds", "GetOfferingTypesOfferingTypeSpeedsOKBody",
                               "getOfferingTypesOfferingTypeSpeedsOK">;
// The macro is given the alias because a written-out Page<...> would be split at its commas into
// extra macro arguments.
QN_MODEL_CODEC(extern, LocationPage);
QN_MODEL_CODEC(extern, CrossConnectRouterPage);
QN_MODEL_CODEC(extern, OfferingSpeedPage);

}  // namespace qn::client::models
