// The offering-speed operation: the link speeds on offer for an offering type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "client/api_client/api_client.h"
#include "client/models/catalogue.h"
#include "client/operation/params.h"
#include "client/operation/reader.h"
#include "client/operation/results.h"

namespace qn::client::offering_speeds {

namespace op = operation;
using api_client::APIClient;

// ---- parameter record (fields in alphabetical order) ----

struct GetOfferingTypesOfferingTypeSpeedsParams : op::Params<GetOfferingTypesOfferingTypeSpeedsParams> {
  // Unset sends no limit, while 0 is sent as limit=0.
  std::optional<std::int32_t> Limit;
  std::string OfferingType;
  // Unset and empty both leave start out of the query.
  std::optional<std::string> Start;
  std::string Version;

  static constexpr auto Fields() {
    using P = GetOfferingTypesOfferingTypeSpeedsParams;
    // Only the Path entry changes the URL: an OfferingType of "a b" turns the operation's path
    // into /offering_types/a%20b/speeds. The other three add query parameters, so Limit 5, no
    // Start and an empty Version send just limit=5.
    return std::tuple{op::Limit(&P::Limit), op::Path("{offering_type}", &P::OfferingType), op::Start(&P::Start),
                      op::Version(&P::Version)};
  }
};

// ---- success record ----

using GetOfferingTypesOfferingTypeSpeedsOK = op::PayloadResult<models::OfferingSpeedPage>;

// ---- operation table ----

struct GetOfferingTypesOfferingTypeSpeedsOperation {
  static constexpr auto kVerb = &APIClient::GET;
  // The placeholder must be spelled exactly as in the Path entry of the parameter record; a
  // mismatch replaces nothing and leaves the braces in the URL that is sent.
  static constexpr std::string_view kPath = "/offering_types/{offering_type}/speeds";
  static constexpr int kSuccess = 200;
  using Params = GetOfferingTypesOfferingTypeSpeedsParams;
  using Success = GetOfferingTypesOfferingTypeSpeedsOK;
  using Failures = op::Statuses<404, 500>;
};

// ---- typed failures ----

using GetOfferingTypesOfferingTypeSpeedsNotFound = op::Failure<GetOfferingTypesOfferingTypeSpeedsOperation, 404>;
using GetOfferingTypesOfferingTypeSpeedsInternalServerError =
    op::Failure<GetOfferingTypesOfferingTypeSpeedsOperation, 500>;

}  // namespace qn::client::offering_speeds
