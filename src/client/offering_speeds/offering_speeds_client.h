// The offering-speeds endpoint module: the link speeds an offering type can
// be ordered with. Commands hold the OfferingSpeedsClient interface, so
// tests can put a fake in its place.
#pragma once

#include <memory>
#include <string>

#include "client/api_client/api_client.h"
#include "client/offering_speeds/operations.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"
#include "sdk/plugin/plugin_context.h"

namespace qn::client::offering_speeds {

// The operation takes its parameter record (a null one fails with
// "parameter cannot be nil") and returns its success record or the error.
class OfferingSpeedsClient {
 public:
  virtual ~OfferingSpeedsClient() = default;
  virtual sdk::Result<GetOfferingTypesOfferingTypeSpeedsOK> GetOfferingTypesOfferingTypeSpeeds(
      const GetOfferingTypesOfferingTypeSpeedsParams* params) = 0;
};

class Client : public OfferingSpeedsClient {
 public:
  Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport, std::string base_url);

  sdk::Result<GetOfferingTypesOfferingTypeSpeedsOK> GetOfferingTypesOfferingTypeSpeeds(
      const GetOfferingTypesOfferingTypeSpeedsParams* params) override;

 private:
  api_client::APIClient api_;
};

// A client of the service at `base_url`; without a transport of its own the
// API client makes the standard one.
std::unique_ptr<OfferingSpeedsClient> NewClient(sdk::plugin::PluginContext& context,
                                                std::shared_ptr<sdk::http::Transport> transport,
                                                std::string base_url);

}  // namespace qn::client::offering_speeds
