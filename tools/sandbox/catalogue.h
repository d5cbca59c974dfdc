// The ordering catalogue the sandbox serves: locations per offering type, the
// cross-connect routers of each location, and the orderable speeds.
#pragma once

#include <string>
#include <vector>

#include "client/models/catalogue.h"

namespace qn::tools::sandbox {

namespace models = qn::client::models;

// A location as the service lists it, with its cross-connect routers.
struct Location {
  models::Locations record;
  std::vector<models::CrossConnectRouter> routers;
};

struct OfferingType {
  std::string name;  // "DEDICATED", "DEDICATED_HOSTING"
  std::vector<Location> locations;
  std::vector<models::OfferingSpeed> speeds;
};

// The seeded catalogue; the same on every start.
const std::vector<OfferingType>& Catalogue();

// The offering type of that name (compared without regard to letter case), or null.
const OfferingType* FindOfferingType(const std::string& name);
// The first location of that name in any offering type, or null.
const Location* FindLocation(const std::string& name);

}  // namespace qn::tools::sandbox
