// Reading the create and update bodies the sandbox receives. A body is
// decoded with the client's models and checked with their Validate, then
// against the service's own rules (a known location, an offered speed, ...).
// Every failure is the service error body with status 400: an unreadable body
// is "invalid_request_body", a member of the wrong JSON type
// "invalid_field_type", each broken model constraint an item of its own
// ("missing_field" or "invalid_<member>") whose message names the member.
#pragma once

#include <expected>
#include <string>

#include "client/models/request_bodies.h"
#include "sandbox/service_error.h"

namespace qn::tools::sandbox {

namespace models = qn::client::models;

template <class T>
using BodyResult = std::expected<T, ServiceError>;

BodyResult<models::PostGatewaysBody> ReadGatewayCreate(const std::string& text);
// A gateway update: a member absent from the body (or empty) leaves the
// gateway's value as it is.
BodyResult<models::PatchGatewaysIDBody> ReadGatewayUpdate(const std::string& text);
BodyResult<models::PostGatewaysGatewayIDVirtualConnectionsBody> ReadConnectionCreate(const std::string& text);
BodyResult<models::PatchGatewaysGatewayIDVirtualConnectionsIDBody> ReadConnectionUpdate(const std::string& text);

// Whether the location offers that speed (megabits per second).
bool SpeedOffered(const std::string& location_name, std::int64_t speed_mbps);

}  // namespace qn::tools::sandbox
