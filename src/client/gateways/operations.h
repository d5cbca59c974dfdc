// The gateway operations: their parameter records, their tables (verb, path,
// statuses) and their success, failure and reader records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "client/api_client/api_client.h"
#include "client/models/gateway.h"
#include "client/models/request_bodies.h"
#include "client/operation/params.h"
#include "client/operation/reader.h"
#include "client/operation/results.h"

namespace qn::client::gateways {

namespace op = operation;
using api_client::APIClient;

// ---- parameter records (fields in alphabetical order) ----

struct GetGatewaysParams : op::Params<GetGatewaysParams> {
  // Optional, so an unset limit can be told apart from a limit of 0, which a plain integer could
  // not express.
  std::optional<std::int32_t> Limit;
  // An unset start is likewise distinct from an empty one; Version, a plain string, has no such
  // separate unset state.
  std::optional<std::string> Start;
  std::string Version;

  // Pairs each kind of request field with the member that holds it. A new field needs both a
  // declaration above and an entry here, each in its alphabetical place; nothing in this struct
  // links the two by itself.
  static constexpr auto Fields() {
    using P = GetGatewaysParams;
    return std::tuple{op::Limit(&P::Limit), op::Start(&P::Start), op::Version(&P::Version)};
  }
};

struct GetGatewaysIDParams : op::Params<GetGatewaysIDParams> {
  std::string ID;
  std::string Version;

  static constexpr auto Fields() {
    using P = GetGatewaysIDParams;
    // The placeholder, braces included, has to be spelled as in GetGatewaysIDOperation::kPath.
    // With ID "abc", "/gateways/{id}" becomes "/gateways/abc".
    return std::tuple{op::Path("{id}", &P::ID), op::Version(&P::Version)};
  }
};

struct PostGatewaysParams : op::Params<PostGatewaysParams> {
  // Held by value, so the parameter record owns its body and there is a default-built one even if
  // the caller sets nothing.
  models::PostGatewaysBody Body;
  std::string Version;

  static constexpr auto Fields() {
    using P = PostGatewaysParams;
    return std::tuple{op::Body(&P::Body), op::Version(&P::Version)};
  }
};

struct PatchGatewaysIDParams : op::Params<PatchGatewaysIDParams> {
  models::PatchGatewaysIDBody Body;
  std::string ID;
  std::string Version;

  static constexpr auto Fields() {
    using P = PatchGatewaysIDParams;
    // The entries follow the alphabetical order of the members, so the body comes before the path
    // value; the tag of each entry, not its position, says which part of the request it fills.
    return std::tuple{op::Body(&P::Body), op::Path("{id}", &P::ID), op::Version(&P::Version)};
  }
};

struct DeleteGatewaysIDParams : op::Params<DeleteGatewaysIDParams> {
  std::string ID;
  std::string Version;

  static constexpr auto Fields() {
    using P = DeleteGatewaysIDParams;
    return std::tuple{op::Path("{id}", &P::ID), op::Version(&P::Version)};
  }
};

// ---- success records ----

using GetGatewaysOK = op::PayloadResult<models::GatewayPage>;
using GetGatewaysIDOK = op::PayloadResult<models::Gateway>;
using PostGatewaysCreated = op::PayloadResult<models::Gateway>;
using PatchGatewaysIDOK = op::PayloadResult<models::Gateway>;
using DeleteGatewaysIDNoContent = op::NoContentResult;

// ---- operation tables ----

struct GetGatewaysOperation {
  // A pointer to a member function: the verb is fixed at compile time, while the APIClient it is
  // called on is supplied at the call.
  static constexpr auto kVerb = &APIClient::GET;
  static constexpr std::string_view kPath = "/gateways";
  static constexpr int kSuccess = 200;
  using Params = GetGatewaysParams;
  using Success = GetGatewaysOK;
  using Failures = op::Statuses<404, 500>;
};

struct GetGatewaysIDOperation {
  static constexpr auto kVerb = &APIClient::GET;
  // Get, patch and delete share this path text, so only kVerb tells the three requests apart.
  // Renaming the placeholder means changing the Path entry of the matching parameter record too.
  static constexpr std::string_view kPath = "/gateways/{id}";
  static constexpr int kSuccess = 200;
  using Params = GetGatewaysIDParams;
  using Success = GetGatewaysIDOK;
  using Failures = op::Statuses<404, 500>;
};

struct PostGatewaysOperation {
  static constexpr auto kVerb = &APIClient::POST;
  static constexpr std::string_view kPath = "/gateways";
  // Creation succeeds with 201, not 200. Failures also lists 400 here, the status that
  // PostGatewaysBadRequest below is built on.
  static constexpr int kSuccess = 201;
  using Params = PostGatewaysParams;
  using Success = PostGatewaysCreated;
  using Failures = op::Statuses<400, 404, 500>;
};

struct PatchGatewaysIDOperation {
  static constexpr auto kVerb = &APIClient::PATCH;
  static constexpr std::string_view kPath = "/gateways/{id}";
  static constexpr int kSuccess = 200;
  using Params = PatchGatewaysIDParams;
  using Success = PatchGatewaysIDOK;
  using Failures = op::Statuses<404, 500>;
};

struct DeleteGatewaysIDOperation {
  // The Windows header winnt.h defines a macro named DELETE, which would break this name if it
  // were still defined at this point.
  static constexpr auto kVerb = &APIClient::DELETE;
  static constexpr std::string_view kPath = "/gateways/{id}";
  // A 204 reply has no body, hence the NoContentResult success record instead of a PayloadResult.
  // Failures names 404 alone, so unlike the other tables this one declares no 500.
  static constexpr int kSuccess = 204;
  using Params = DeleteGatewaysIDParams;
  using Success = DeleteGatewaysIDNoContent;
  using Failures = op::Statuses<404>;
};

// ---- readers ----

using GetGatewaysReader = op::Reader<GetGatewaysOperation>;
using GetGatewaysIDReader = op::Reader<GetGatewaysIDOperation>;
using PostGatewaysReader = op::Reader<PostGatewaysOperation>;
using DeleteGatewaysIDReader = op::Reader<DeleteGatewaysIDOperation>;

// ---- typed failures ----

using GetGatewaysInternalServerError = op::Failure<GetGatewaysOperation, 500>;
using GetGatewaysIDNotFound = op::Failure<GetGatewaysIDOperation, 404>;
using PostGatewaysBadRequest = op::Failure<PostGatewaysOperation, 400>;
using PatchGatewaysIDNotFound = op::Failure<PatchGatewaysIDOperation, 404>;
using DeleteGatewaysIDNotFound = op::Failure<DeleteGatewaysIDOperation, 404>;

}  // namespace qn::client::gateways
