// The LOA operation: the download of a gateway's letter of authorisation.
// The document travels as raw bytes: the payload is the reply body as
// received, never decoded.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "client/api_client/api_client.h"
#include "client/operation/params.h"
#include "client/operation/reader.h"
#include "client/operation/results.h"
#include "sdk/http/transport.h"

namespace qn::client::loas {

namespace op = operation;
using api_client::APIClient;

// ---- parameter records (fields in alphabetical order) ----

// With a `Destination`, the document goes there as it arrives and the
// success record's payload stays empty.
struct GetGatewaysGatewayIDLoasParams : op::Params<GetGatewaysGatewayIDLoasParams> {
  sdk::http::BodySink Destination;
  std::string GatewayID;
  std::string Version;

  static constexpr auto Fields() {
    using P = GetGatewaysGatewayIDLoasParams;
    return std::tuple{op::Destination(&P::Destination), op::Path("{gateway_id}", &P::GatewayID),
                      op::Version(&P::Version)};
  }
};

// ---- success records: the reply bytes ----

using GetGatewaysGatewayIDLoasOK = op::PayloadResult<std::string>;

// ---- operation tables ----

struct GetGatewaysGatewayIDLoasOperation {
  static constexpr auto kVerb = &APIClient::GET;
  static constexpr std::string_view kPath = "/gateways/{gateway_id}/loas";
  static constexpr int kSuccess = 200;
  using Params = GetGatewaysGatewayIDLoasParams;
  using Success = GetGatewaysGatewayIDLoasOK;
  using Failures = op::Statuses<404, 500>;
};

}  // namespace qn::client::loas
