// The virtual connection operations: their parameter records, their tables
// (verb, path, statuses) and their success, failure and reader records.
// Every path names the gateway first, then the connection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "client/api_client/api_client.h"
#include "client/models/request_bodies.h"
#include "client/models/virtual_connection.h"
#include "client/operation/params.h"
#include "client/operation/reader.h"
#include "client/operation/results.h"

namespace qn::client::virtual_connections {

namespace op = operation;
using api_client::APIClient;

// ---- parameter records (fields in alphabetical order; the gateway placeholder is replaced first) ----

struct GetGatewaysGatewayIDVirtualConnectionsParams : op::Params<GetGatewaysGatewayIDVirtualConnectionsParams> {
  // Fills the "{gateway_id}" placeholder in the operation's path, so it names the gateway whose
  // connections are listed.
  std::string GatewayID;
  // Optional, so a caller can tell "no limit given" from a limit of 0; the same holds for Start,
  // where unset differs from an empty text.
  std::optional<std::int32_t> Limit;
  std::optional<std::string> Start;
  std::string Version;

  // Describes the record to its base, which receives this struct as its template argument. The
  // entries hold pointers to members, not values, so one constant table serves every record of
  // this type and can be built without an object.
  static constexpr auto Fields() {
    using P = GetGatewaysGatewayIDVirtualConnectionsParams;
    // A new member needs its own entry here; declaring the field alone does not put it in the
    // table. The placeholder text has to match the one in the operation's kPath, braces included.
    return std::tuple{op::Path("{gateway_id}", &P::GatewayID), op::Limit(&P::Limit), op::Start(&P::Start),
                      op::Version(&P::Version)};
  }
};

struct GetGatewaysGatewayIDVirtualConnectionsIDParams : op::Params<GetGatewaysGatewayIDVirtualConnectionsIDParams> {
  std::string GatewayID;
  std::string ID;
  std::string Version;

  static constexpr auto Fields() {
    using P = GetGatewaysGatewayIDVirtualConnectionsIDParams;
    // The braces belong to the placeholder: "{id}" does not occur inside "{gateway_id}", so
    // replacing one cannot damage the other.
    return std::tuple{op::Path("{gateway_id}", &P::GatewayID), op::Path("{id}", &P::ID), op::Version(&P::Version)};
  }
};

struct PostGatewaysGatewayIDVirtualConnectionsParams : op::Params<PostGatewaysGatewayIDVirtualConnectionsParams> {
  // Held by value, so a caller fills the body in place and the whole request travels as one
  // record.
  models::PostGatewaysGatewayIDVirtualConnectionsBody Body;
  std::string GatewayID;
  std::string Version;

  static constexpr auto Fields() {
    using P = PostGatewaysGatewayIDVirtualConnectionsParams;
    return std::tuple{op::Path("{gateway_id}", &P::GatewayID), op::Body(&P::Body), op::Version(&P::Version)};
  }
};

struct PatchGatewaysGatewayIDVirtualConnectionsIDParams
    : op::Params<PatchGatewaysGatewayIDVirtualConnectionsIDParams> {
  // A different type from the create body, since a change carries its own set of fields.
  models::PatchGatewaysGatewayIDVirtualConnectionsIDBody Body;
  std::string GatewayID;
  std::string ID;
  std::string Version;

  static constexpr auto Fields() {
    using P = PatchGatewaysGatewayIDVirtualConnectionsIDParams;
    return std::tuple{op::Path("{gateway_id}", &P::GatewayID), op::Path("{id}", &P::ID), op::Body(&P::Body),
                      op::Version(&P::Version)};
  }
};

struct DeleteGatewaysGatewayIDVirtualConnectionsIDParams
    : op::Params<DeleteGatewaysGatewayIDVirtualConnectionsIDParams> {
  std::string GatewayID;
  std::string ID;
  std::string Version;

  // Names two path parts and the version but no body: the connection to delete is identified by
  // the path alone.
  static constexpr auto Fields() {
    using P = DeleteGatewaysGatewayIDVirtualConnectionsIDParams;
    return std::tuple{op::Path("{gateway_id}", &P::GatewayID), op::Path("{id}", &P::ID), op::Version(&P::Version)};
  }
};

// ---- success records ----

using GetGatewaysGatewayIDVirtualConnectionsOK = op::PayloadResult<models::VirtualConnectionPage>;
using GetGatewaysGatewayIDVirtualConnectionsIDOK = op::PayloadResult<models::VirtualConnection>;
using PostGatewaysGatewayIDVirtualConnectionsCreated = op::PayloadResult<models::VirtualConnection>;
using PatchGatewaysGatewayIDVirtualConnectionsIDOK = op::PayloadResult<models::VirtualConnection>;
using DeleteGatewaysGatewayIDVirtualConnectionsIDNoContent = op::NoContentResult;

// ---- operation tables ----

struct GetGatewaysGatewayIDVirtualConnectionsOperation {
  // A pointer to a member function, which Send calls on its APIClient with the path, the
  // parameters and the reader. `auto` can deduce it only while GET is a single function; an
  // overload would stop this line from compiling.
  static constexpr auto kVerb = &APIClient::GET;
  static constexpr std::string_view kPath = "/gateways/{gateway_id}/virtual_connections";
  // The reader compares this status before it looks at Failures. A 200 with an empty body still
  // succeeds, with a default page and BodyBytes 0.
  static constexpr int kSuccess = 200;
  using Params = GetGatewaysGatewayIDVirtualConnectionsParams;
  using Success = GetGatewaysGatewayIDVirtualConnectionsOK;
  using Failures = op::Statuses<404, 500>;
};

// For example, a 404 with a decodable error body becomes Failure<this operation, 404>, the type
// named NotFound below, while a 403 is in neither list and goes to UnexpectedStatus.
struct GetGatewaysGatewayIDVirtualConnectionsIDOperation {
  static constexpr auto kVerb = &APIClient::GET;
  static constexpr std::string_view kPath = "/gateways/{gateway_id}/virtual_connections/{id}";
  static constexpr int kSuccess = 200;
  using Params = GetGatewaysGatewayIDVirtualConnectionsIDParams;
  using Success = GetGatewaysGatewayIDVirtualConnectionsIDOK;
  using Failures = op::Statuses<404, 500>;
};

struct PostGatewaysGatewayIDVirtualConnectionsOperation {
  static constexpr auto kVerb = &APIClient::POST;
  static constexpr std::string_view kPath = "/gateways/{gateway_id}/virtual_connections";
  // Creation answers 201, and the match is exact: a 200 would be neither this status nor one of
  // 400, 404 and 500, so it would be reported as unexpected.
  static constexpr int kSuccess = 201;
  using Params = PostGatewaysGatewayIDVirtualConnectionsParams;
  using Success = PostGatewaysGatewayIDVirtualConnectionsCreated;
  using Failures = op::Statuses<400, 404, 500>;
};

// Unlike creation, 400 is not listed here, so a rejected change comes back through
// UnexpectedStatus and not as a typed Failure that callers could match by operation.
struct PatchGatewaysGatewayIDVirtualConnectionsIDOperation {
  static constexpr auto kVerb = &APIClient::PATCH;
  static constexpr std::string_view kPath = "/gateways/{gateway_id}/virtual_connections/{id}";
  static constexpr int kSuccess = 200;
  using Params = PatchGatewaysGatewayIDVirtualConnectionsIDParams;
  using Success = PatchGatewaysGatewayIDVirtualConnectionsIDOK;
  using Failures = op::Statuses<404, 500>;
};

// Only 404 has a typed failure; a 500 takes the UnexpectedStatus path, unlike in the other tables.
struct DeleteGatewaysGatewayIDVirtualConnectionsIDOperation {
  static constexpr auto kVerb = &APIClient::DELETE;
  static constexpr std::string_view kPath = "/gateways/{gateway_id}/virtual_connections/{id}";
  // With NoContentResult as the success record, the reader skips the body entirely on a 204.
  static constexpr int kSuccess = 204;
  using Params = DeleteGatewaysGatewayIDVirtualConnectionsIDParams;
  using Success = DeleteGatewaysGatewayIDVirtualConnectionsIDNoContent;
  using Failures = op::Statuses<404>;
};

// ---- typed failures ----

using GetGatewaysGatewayIDVirtualConnectionsIDNotFound =
    op::Failure<GetGatewaysGatewayIDVirtualConnectionsIDOperation, 404>;
using PostGatewaysGatewayIDVirtualConnectionsBadRequest =
    op::Failure<PostGatewaysGatewayIDVirtualConnectionsOperation, 400>;
using DeleteGatewaysGatewayIDVirtualConnectionsIDNotFound =
    op::Failure<DeleteGatewaysGatewayIDVirtualConnectionsIDOperation, 404>;

}  // namespace qn::client::virtual_connections
