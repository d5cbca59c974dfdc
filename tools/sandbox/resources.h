// The records the sandbox keeps. They are the service's own records, the
// client's models, so every reply is written exactly as the plugin reads it;
// beside a gateway the sandbox keeps what its lifecycle needs and the service
// never sends as a member. Also the saved forms of the state file.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "client/models/gateway.h"
#include "client/models/virtual_connection.h"
#include "sdk/error.h"

namespace qn::tools::sandbox {

namespace models = qn::client::models;

struct GatewayEntry {
  models::Gateway record;
  std::string loa_reject_reason;  // why the last LOA was rejected
  std::string completion_notice;  // the uploaded document's bytes
};

// A saved gateway is its JSON form with the sandbox's own members added
// ("sandbox_loa_reject_reason", "sandbox_completion_notice" in base64); a
// saved virtual connection is its JSON form. Loading fails, naming the
// member, on anything the models do not decode.
nlohmann::json SaveGateway(const GatewayEntry& gateway);
sdk::Result<GatewayEntry> LoadGateway(const nlohmann::json& saved);
nlohmann::json SaveConnection(const models::VirtualConnection& connection);
sdk::Result<models::VirtualConnection> LoadConnection(const nlohmann::json& saved);

// The current time, as the service stamps a new resource.
models::DateTime Now();

}  // namespace qn::tools::sandbox
