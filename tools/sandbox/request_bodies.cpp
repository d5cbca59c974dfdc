/*
 * Reads request bodies in stages and turns the first stage that fails into a service error. The
 * shared template parses the text, decodes it into the client's model and runs the model's
 * Validate, whose failures are all reported together. The two create readers then add checks of
 * their own, which run one by one and stop at the first failure; the update readers end with the
 * model. Location, router and speed checks look things up in the catalogue.
 */
#include "sandbox/request_bodies.h"

#include <strings.h>

#include <algorithm>
#include <utility>

#include "client/models/validation.h"
#include "sandbox/catalogue.h"

namespace qn::tools::sandbox {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kCidr =
    R"(^((25[0-5]|2[0-4]\d|1?\d?\d)\.){3}(25[0-5]|2[0-4]\d|1?\d?\d)/(\d|[12]\d|3[0-2])$)";

// One item per broken constraint, in the order the model checked them.
ServiceError FromFailures(const std::vector<models::ValidationFailure>& failures) {
  std::vector<ServiceError> items;
  for (const auto& f : failures) {
    // Clients know the member by its place in the JSON, so "body.speed_mbps" is reported as
    // "speed_mbps".
    std::string member = f.name.starts_with("body.") ? f.name.substr(5) : f.name;
    bool missing = f.message.ends_with(" is required");
    // The code is chosen by the ending of the validation message, so rewording that message
    // changes the code. For a nested member the code keeps the first part and the item the full
    // path: "tags.0" gives "invalid_tags" for the member "tags.0".
    std::string code = missing ? "missing_field" : "invalid_" + member.substr(0, member.find('.'));
    items.push_back(ServiceError::Field(std::move(code), f.message, member));
  }
  // Needs at least one failure, which Read checks before calling. The first item becomes the error
  // itself and carries the others in more, so the move below starts at the second.
  ServiceError first = std::move(items.front());
  first.more.assign(std::make_move_iterator(items.begin() + 1), std::make_move_iterator(items.end()));
  return first;
}

// Parses the body, decodes it into the model R and validates it.
template <class R>
BodyResult<R> Read(const std::string& text) {
  auto parsed = models::ParseJson(text, R::kTypeName);
  if (!parsed) return std::unexpected(ServiceError{400, "invalid_request_body", parsed.error().Text(), "", ""});
  auto body = models::Decode<R>(*parsed);
  if (!body) {
    // A decode error that knows its path can name the member at fault; without one the body as a
    // whole is reported.
    const auto* problem = body.error().template As<models::DecodeError>();
    if (problem && !problem->Path().empty()) {
      return std::unexpected(ServiceError::Field("invalid_field_type", problem->Text(), problem->Path()));
    }
    return std::unexpected(ServiceError{400, "invalid_request_body", body.error().Text(), "", ""});
  }
  if (auto valid = body->Validate(); !valid) {
    // The list is checked for emptiness because FromFailures takes its first element
    // unconditionally.
    if (const auto* list = valid.error().template As<models::ValidationError>(); list && !list->Failures().empty()) {
      return std::unexpected(FromFailures(list->Failures()));
    }
    return std::unexpected(ServiceError{400, "invalid_request_body", valid.error().Text(), "", ""});
  }
  return std::move(*body);
}

// The reason is appended directly after "is required", so it has to bring its own leading space.
std::unexpected<ServiceError> Missing(const std::string& member, const std::string& why = "") {
  return std::unexpected(
      ServiceError::Field("missing_field", "The member " + member + " is required" + why, member));
}

}  // namespace

// An unknown location counts as not offering the speed. The catalogue must hold the offering type
// that a location names, because the lookup's result is dereferenced directly.
bool SpeedOffered(const std::string& location_name, std::int64_t speed_mbps) {
  const Location* location = FindLocation(location_name);
  if (!location) return false;
  const auto& speeds = FindOfferingType(location->record.OfferingType)->speeds;
  return std::any_of(speeds.begin(), speeds.end(), [&](const auto& s) { return s.LinkSpeed == speed_mbps; });
}

BodyResult<models::PostGatewaysBody> ReadGatewayCreate(const std::string& text) {
  auto body = Read<models::PostGatewaysBody>(text);
  if (!body) return body;
  const auto& b = *body;
  if (b.Name.empty()) return Missing("name");
  if (b.Type.empty()) return Missing("type");
  // Case does not matter here, so "Dedicated" passes, and the spelling is handed on as it was
  // sent. The connection type further down is compared exactly.
  if (strcasecmp(b.Type.c_str(), "dedicated") != 0 && strcasecmp(b.Type.c_str(), "connect") != 0) {
    return std::unexpected(
        ServiceError::Field("invalid_gateway_type", "The gateway type must be dedicated or connect", "type"));
  }
  // Zero stands for an absent member, so a body that sends 0 is also told that the member is
  // missing; the range check below then catches negative numbers and those beyond 32 bits.
  if (b.BgpAsn == 0) return Missing("bgp_asn");
  if (b.BgpAsn < 1 || b.BgpAsn > 4294967295LL) {
    return std::unexpected(
        ServiceError::Field("invalid_bgp_asn", "The BGP ASN must be between 1 and 4294967295", "bgp_asn"));
  }
  // The three CIDRs are optional, so an empty one is passed over. The pairs hold pointers, which
  // avoids copying the strings.
  for (auto [key, value] : {std::pair{"bgp_base_cidr", &b.BgpBaseCidr}, std::pair{"bgp_cer_cidr", &b.BgpCerCidr},
                            std::pair{"bgp_zefra_cidr", &b.BgpZefraCidr}}) {
    if (!value->empty() && !models::MatchesPattern(kCidr, *value)) {
      return std::unexpected(
          ServiceError::Field("invalid_cidr", std::string("The member ") + key + " must be an IPv4 CIDR", key));
    }
  }
  if (b.LocationName.empty()) return Missing("location_name");
  // The location has to be resolved before the router and the speed, since both are judged by what
  // that location offers.
  const Location* where = FindLocation(b.LocationName);
  if (!where) {
    return std::unexpected(
        ServiceError::Field("invalid_location", "Unknown location '" + b.LocationName + "'", "location_name"));
  }
  // The router must belong to the chosen location; a name that exists elsewhere is refused. There
  // is no separate check for a missing router.
  bool router_known = std::any_of(where->routers.begin(), where->routers.end(),
                                  [&](const auto& r) { return r.RouterName == b.CrossConnectRouter; });
  if (!router_known) {
    return std::unexpected(ServiceError::Field(
        "invalid_cross_connect_router",
        "Unknown cross-connect router '" + b.CrossConnectRouter + "' at location " + b.LocationName,
        "cross_connect_router"));
  }
  if (!SpeedOffered(b.LocationName, b.SpeedMbps)) {
    return std::unexpected(ServiceError::Field(
        "invalid_speed",
        "The speed " + std::to_string(b.SpeedMbps) + " Mbps is not offered at location " + b.LocationName,
        "speed_mbps"));
  }
  return body;
}

BodyResult<models::PatchGatewaysIDBody> ReadGatewayUpdate(const std::string& text) {
  // Runs the model's checks alone: no catalogue lookup and no required member beyond what the
  // model itself demands.
  return Read<models::PatchGatewaysIDBody>(text);
}

BodyResult<models::PostGatewaysGatewayIDVirtualConnectionsBody> ReadConnectionCreate(const std::string& text) {
  auto body = Read<models::PostGatewaysGatewayIDVirtualConnectionsBody>(text);
  if (!body) return body;
  if (body->Name.empty()) return Missing("name");
  if (body->Type.empty()) return Missing("type");
  if (body->Type != "classic" && body->Type != "vpc") {
    return std::unexpected(
        ServiceError::Field("invalid_connection_type", "The type must be classic or vpc", "type"));
  }
  // A classic connection may leave network_id out, so this rule cannot be a plain required member.
  if (body->Type == "vpc" && body->NetworkID.empty()) return Missing("network_id", " for a vpc connection");
  return body;
}

BodyResult<models::PatchGatewaysGatewayIDVirtualConnectionsIDBody> ReadConnectionUpdate(const std::string& text) {
  return Read<models::PatchGatewaysGatewayIDVirtualConnectionsIDBody>(text);
}

}  // namespace qn::tools::sandbox
