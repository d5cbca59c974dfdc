// The ordering catalogue the sandbox serves: locations per offering type, the
// cross-connect routers of each location, and the orderable speeds.
#pragma once

#include <string>
#include <vector>

namespace qn::tools::sandbox {

struct Router {
  std::string router_name;
  long long total_connections = 0;
};

struct Location {
  std::string billing_location;
  std::string building_colocation_owner;
  std::string display_name;
  std::string location_type;
  std::string market;
  std::string market_geography;
  bool mzr = false;
  std::string name;
  std::string offering_type;
  std::string vpc_region;
  std::vector<Router> routers;
};

struct Speed {
  std::string id;
  long long link_speed = 0;
};

struct OfferingType {
  std::string name;  // "DEDICATED", "DEDICATED_HOSTING"
  std::vector<Location> locations;
  std::vector<Speed> speeds;
};

// The seeded catalogue; the same on every start.
const std::vector<OfferingType>& Catalogue();

// The offering type of that name (compared without regard to letter case), or null.
const OfferingType* FindOfferingType(const std::string& name);
// The first location of that name in any offering type, or null.
const Location* FindLocation(const std::string& name);

}  // namespace qn::tools::sandbox
