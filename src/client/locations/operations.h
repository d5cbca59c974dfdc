// The location operations: the locations of an offering type, and the
// cross-connect routers a location has for an offering type.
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

namespace qn::client::locations {

namespace op = operation;
using api_client::APIClient;

// ---- parameter records (fields in alphabetical order) ----

struct GetOfferingTypesOfferingTypeLocationsParams : op::Params<GetOfferingTypesOfferingTypeLocationsParams> {
  // Unset means the caller chose no limit, which stays distinct from an explicit 0.
  std::optional<std::int32_t> Limit;
  // A path value, so it is a plain string without an unset state: an empty one cannot be told from
  // one that was never assigned.
  std::string OfferingType;
  std::optional<std::string> Start;
  std::string Version;

  static constexpr auto Fields() {
    using P = GetOfferingTypesOfferingTypeLocationsParams;
    // The path entry sits between the two paging entries only because the members are sorted by
    // name. Its placeholder has to match the one in
    // GetOfferingTypesOfferingTypeLocationsOperation::kPath, braces included.
    return std::tuple{op::Limit(&P::Limit), op::Path("{offering_type}", &P::OfferingType), op::Start(&P::Start),
                      op::Version(&P::Version)};
  }
};

// The location name is put into the path before the offering type.
struct GetLocationsNameOfferingTypesTypeParams : op::Params<GetLocationsNameOfferingTypesTypeParams> {
  std::optional<std::int32_t> Limit;
  std::string Name;
  std::optional<std::string> Start;
  std::string Type;
  std::string Version;

  static constexpr auto Fields() {
    using P = GetLocationsNameOfferingTypesTypeParams;
    // Name sorts before Type, which gives the two path entries the order described above the
    // struct. Keep that order when adding fields, and keep each placeholder paired with its own
    // member: both are strings, so swapping them would still compile and ask for the wrong
    // resource.
    return std::tuple{op::Limit(&P::Limit), op::Path("{name}", &P::Name), op::Start(&P::Start),
                      op::Path("{type}", &P::Type), op::Version(&P::Version)};
  }
};

// ---- success records ----

using GetOfferingTypesOfferingTypeLocationsOK = op::PayloadResult<models::LocationPage>;
using GetLocationsNameOfferingTypesTypeOK = op::PayloadResult<models::CrossConnectRouterPage>;

// ---- operation tables ----

struct GetOfferingTypesOfferingTypeLocationsOperation {
  // Binds the verb without an object; the APIClient is supplied when the request is made.
  static constexpr auto kVerb = &APIClient::GET;
  static constexpr std::string_view kPath = "/offering_types/{offering_type}/locations";
  static constexpr int kSuccess = 200;
  using Params = GetOfferingTypesOfferingTypeLocationsParams;
  using Success = GetOfferingTypesOfferingTypeLocationsOK;
  using Failures = op::Statuses<404, 500>;
};

struct GetLocationsNameOfferingTypesTypeOperation {
  static constexpr auto kVerb = &APIClient::GET;
  // Takes two values. With Name "abc" and Type "xyz" the path becomes
  // "/locations/abc/offering_types/xyz".
  static constexpr std::string_view kPath = "/locations/{name}/offering_types/{type}";
  // The status that goes with the Success record below, a page of cross-connect routers; 404 and
  // 500 are the declared failures, each with its own alias at the end of the header.
  static constexpr int kSuccess = 200;
  using Params = GetLocationsNameOfferingTypesTypeParams;
  using Success = GetLocationsNameOfferingTypesTypeOK;
  using Failures = op::Statuses<404, 500>;
};

// ---- readers ----

using GetOfferingTypesOfferingTypeLocationsReader = op::Reader<GetOfferingTypesOfferingTypeLocationsOperation>;
using GetLocationsNameOfferingTypesTypeReader = op::Reader<GetLocationsNameOfferingTypesTypeOperation>;

// ---- typed failures ----

using GetOfferingTypesOfferingTypeLocationsNotFound = op::Failure<GetOfferingTypesOfferingTypeLocationsOperation, 404>;
using GetOfferingTypesOfferingTypeLocationsInternalServerError =
    op::Failure<GetOfferingTypesOfferingTypeLocationsOperation, 500>;
using GetLocationsNameOfferingTypesTypeNotFound = op::Failure<GetLocationsNameOfferingTypesTypeOperation, 404>;
using GetLocationsNameOfferingTypesTypeInternalServerError =
    op::Failure<GetLocationsNameOfferingTypesTypeOperation, 500>;

}  // namespace qn::client::locations
