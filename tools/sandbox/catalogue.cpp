/*
 * Holds a fixed table of offering types, each with its locations, routers and speeds, and answers
 * lookups by name. The table is built once, on the first call to Catalogue, and is const from then
 * on. Both finders walk that one table and return pointers into it, so a caller may keep a pointer
 * for as long as the program's statics live and must not free it.
 */
#include "sandbox/catalogue.h"

#include <strings.h>

#include <cstdint>
#include <utility>

namespace qn::tools::sandbox {
namespace {

// The strings are taken by value and moved into the record, so each argument is used up once. The
// parameter order differs from the record's field order, and nearly all parameters are strings, so
// two swapped arguments would still compile.
Location Make(std::string name, std::string display, std::string owner, std::string billing, std::string type,
              std::string market, std::string geography, bool mzr, std::string offering, std::string vpc_region,
              std::vector<std::pair<std::string, std::int64_t>> routers) {
  Location location;
  location.record = {.BillingLocation = std::move(billing),
                     .BuildingColocationOwner = std::move(owner),
                     .DisplayName = std::move(display),
                     .LocationType = std::move(type),
                     .Market = std::move(market),
                     .MarketGeography = std::move(geography),
                     .Mzr = mzr,
                     .Name = std::move(name),
                     .OfferingType = std::move(offering),
                     .VpcRegion = std::move(vpc_region)};
  // Binding by non-const reference is what lets the router name be moved out of the by-value list
  // instead of copied.
  for (auto& [router, connections] : routers) {
    location.routers.push_back({.RouterName = std::move(router), .TotalConnections = connections});
  }
  return location;
}

std::vector<models::OfferingSpeed> Speeds(std::vector<std::pair<std::string, std::int64_t>> speeds) {
  std::vector<models::OfferingSpeed> out;
  for (auto& [id, mbps] : speeds) out.push_back({.ID = std::move(id), .LinkSpeed = mbps});
  return out;
}

// Each location repeats its parent's name as its own OfferingType. SpeedOffered finds the speeds
// through that field and dereferences the result, so a location naming a type that is not in this
// list would crash it.
std::vector<OfferingType> Seed() {
  OfferingType dedicated{"DEDICATED", {}, {}};
  dedicated.locations = {
      Make("dal03", "Dallas 3", "Ridgeline Colo", "us", "PoP", "Dallas", "Americas", true, "DEDICATED",
           "us-south", {{"xcr01.dal03", 12}, {"xcr02.dal03", 7}}),
      Make("wdc02", "Washington DC 2", "Capital Exchange", "us", "PoP", "Washington DC", "Americas", true,
           "DEDICATED", "us-east", {{"xcr01.wdc02", 21}, {"xcr02.wdc02", 18}}),
      Make("fra05", "Frankfurt 5", "Rhein Data Hall", "eu", "PoP", "Frankfurt", "Europe", false, "DEDICATED",
           "eu-de", {{"xcr01.fra05", 4}}),
      Make("tok01", "Tokyo 1", "Kanto Interconnect", "ap", "PoP", "Tokyo", "Asia Pacific", true, "DEDICATED",
           "jp-tok", {{"xcr01.tok01", 9}, {"xcr02.tok01", 3}}),
  };
  dedicated.speeds = Speeds({{"speed-1g", 1000}, {"speed-2g", 2000}, {"speed-5g", 5000}, {"speed-10g", 10000}});

  OfferingType hosting{"DEDICATED_HOSTING", {}, {}};
  hosting.locations = {
      Make("dal10", "Dallas 10", "Zefra Cloud", "us", "DC", "Dallas", "Americas", true, "DEDICATED_HOSTING",
           "us-south", {{"dar01.dal10", 30}, {"dar02.dal10", 26}}),
      Make("lon04", "London 4", "Zefra Cloud", "eu", "DC", "London", "Europe", true, "DEDICATED_HOSTING",
           "eu-gb", {{"dar01.lon04", 11}}),
      Make("syd01", "Sydney 1", "Zefra Cloud", "ap", "DC", "Sydney", "Asia Pacific", false, "DEDICATED_HOSTING",
           "au-syd", {{"dar01.syd01", 5}, {"dar02.syd01", 2}}),
  };
  hosting.speeds = Speeds({{"speed-1g", 1000}, {"speed-10g", 10000}});
  return {dedicated, hosting};
}

}  // namespace

// The function-local static is initialised on first use, and C++ makes that initialisation
// thread-safe, so concurrent first calls share one table.
const std::vector<OfferingType>& Catalogue() {
  static const std::vector<OfferingType> catalogue = Seed();
  return catalogue;
}

const OfferingType* FindOfferingType(const std::string& name) {
  for (const auto& type : Catalogue()) {
    if (strcasecmp(type.name.c_str(), name.c_str()) == 0) return &type;
  }
  return nullptr;
}

// Unlike the offering type lookup, this comparison is exact: "dal03" is found, "DAL03" is not.
// Types are searched in table order, so a location name should stay unique across them.
const Location* FindLocation(const std::string& name) {
  for (const auto& type : Catalogue()) {
    for (const auto& location : type.locations) {
      if (location.record.Name == name) return &location;
    }
  }
  return nullptr;
}

}  // namespace qn::tools::sandbox
