// The locations endpoint module: where an offering type can be ordered, and
// the cross-connect routers of one location. Commands hold the
// LocationsClient interface, so tests can put a fake in its place.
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
class LocationsClient {
 public:
  virtual ~LocationsClient() = default;
  virtual sdk::Result<GetLocationsNameOfferingTypesTypeOK> GetLocationsNameOfferingTypesType(
      const GetLocationsNameOfferingTypesTypeParams* params) = 0;
  virtual sdk::Result<GetOfferingTypesOfferingTypeLocationsOK> GetOfferingTypesOfferingTypeLocations(
      const GetOfferingTypesOfferingTypeLocationsParams* params) = 0;
};

class Client : public LocationsClient {
 public:
  Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport, std::string base_url);

  sdk::Result<GetLocationsNameOfferingTypesTypeOK> GetLocationsNameOfferingTypesType(
      const GetLocationsNameOfferingTypesTypeParams* params) override;
  sdk::Result<GetOfferingTypesOfferingTypeLocationsOK> GetOfferingTypesOfferingTypeLocations(
      const GetOfferingTypesOfferingTypeLocationsParams* params) override;

 private:
  api_client::APIClient api_;
};

// A client of the service at `base_url`; without a transport of its own the
// API client makes the standard one.
std::unique_ptr<LocationsClient> NewClient(sdk::plugin::PluginContext& context,
                                           std::shared_ptr<sdk::http::Transport> transport, std::string base_url);

}  // namespace qn::client::locations
