// The service's records as the sandbox keeps them, their JSON forms, and the
// checks of the create and update bodies it receives. Every JSON shape the
// sandbox speaks lives in this one file, so it can move onto the client's
// models without touching the routes.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sandbox/catalogue.h"
#include "sandbox/service_error.h"

namespace qn::tools::sandbox {

struct Gateway {
  long long bgp_asn = 0;
  std::string bgp_base_cidr;
  std::string bgp_cer_cidr;
  long long bgp_zefra_asn = 0;
  std::string bgp_zefra_cidr;
  std::string bgp_status;
  std::string completion_notice_reject_reason;
  std::string created_at;
  std::string crn;
  std::string cross_connect_router;
  bool global = false;
  std::string id;
  std::string link_status;
  std::string location_display_name;
  std::string location_name;
  bool metered = false;
  std::string name;
  std::string operational_status;
  std::string resource_group_id;
  long long speed_mbps = 0;
  std::string type;
  // Kept by the sandbox, never sent as a gateway member.
  std::string loa_reject_reason;
  std::string completion_notice;  // the uploaded document's bytes
};

struct VirtualConnection {
  std::string created_at;
  std::string id;
  std::string name;
  std::string network_account;
  std::string network_id;
  std::string status;
  std::string type;
};

// The wire forms (members in the service's order, empty optional members left out).
nlohmann::ordered_json ToJson(const Gateway& gateway);
nlohmann::ordered_json ToJson(const VirtualConnection& connection);
nlohmann::ordered_json ToJson(const Location& location);
nlohmann::ordered_json ToJson(const Router& router);
nlohmann::ordered_json ToJson(const Speed& speed);

// The saved forms (wire form plus what the sandbox keeps for itself).
nlohmann::json SaveGateway(const Gateway& gateway);
Gateway LoadGateway(const nlohmann::json& saved);
VirtualConnection LoadVirtualConnection(const nlohmann::json& saved);

template <class T>
using BodyResult = std::expected<T, ServiceError>;

struct GatewayCreate {
  long long bgp_asn = 0;
  std::string bgp_base_cidr, bgp_cer_cidr, bgp_zefra_cidr, carrier_name, cross_connect_router, customer_name;
  bool global = false;
  std::string location_name;
  bool metered = false;
  std::string name, provider, resource_group_id;
  long long speed_mbps = 0;
  std::string type;
};

struct GatewayUpdate {
  std::optional<bool> global;
  std::optional<std::string> loa_reject_reason, name, operational_status;
  std::optional<long long> speed_mbps;
};

struct ConnectionCreate {
  std::string name, network_id, type;
};

struct ConnectionUpdate {
  std::optional<std::string> name, status;
};

// Parse a request body and check its members' types, required members,
// formats and allowed values; a failure names the offending member.
BodyResult<GatewayCreate> ParseGatewayCreate(const std::string& body);
BodyResult<GatewayUpdate> ParseGatewayUpdate(const std::string& body);
BodyResult<ConnectionCreate> ParseConnectionCreate(const std::string& body);
BodyResult<ConnectionUpdate> ParseConnectionUpdate(const std::string& body);

// The current time as the service writes it: RFC 3339, UTC, milliseconds.
std::string TimestampNow();

}  // namespace qn::tools::sandbox
