// The locations endpoint module: where an offering type can be ordered, and
// the cross-connect routers of one location.
#pragma once

#include <memory>
#include <string>

#include "client/api_client/api_client.h"
#include "client/locations/operations.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"
#include "sdk/plugin/plugin_context.h"

namespace qn::client::locations {

// Each operation takes its parameter record (a null one fails with
// "parameter cannot be nil") and returns its success record or the error.
class Client {
 public:
  Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport, std::string base_url);

  sdk::Result<GetLocationsNameOfferingTypesTypeOK> GetLocationsNameOfferingTypesType(
      const GetLocationsNameOfferingTypesTypeParams* params);
  sdk::Result<GetOfferingTypesOfferingTypeLocationsOK> GetOfferingTypesOfferingTypeLocations(
      const GetOfferingTypesOfferingTypeLocationsParams* params);

 private:
  api_client::APIClient api_;
};

}  // namespace qn::client::locations
