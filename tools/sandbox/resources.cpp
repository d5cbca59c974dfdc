#include "sandbox/resources.h"

#include <chrono>
#include <regex>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "common/encoding.h"

namespace qn::tools::sandbox {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

void PutText(Ordered& out, const char* key, const std::string& value) {
  if (!value.empty()) out[key] = value;
}
void PutNumber(Ordered& out, const char* key, long long value) {
  if (value != 0) out[key] = value;
}

// Reads the members of one request body, recording the first problem.
class BodyReader {
 public:
  explicit BodyReader(const std::string& text) {
    body_ = Json::parse(text, nullptr, false);
    if (body_.is_discarded()) {
      error_ = ServiceError{400, "invalid_request_body", "The request body is not valid JSON", "", ""};
    } else if (!body_.is_object()) {
      error_ = ServiceError{400, "invalid_request_body", "The request body must be a JSON object", "", ""};
    }
  }

  template <class T>
  std::optional<T> Get(const char* key, const char* type_name) {
    if (error_ || !body_.contains(key) || body_[key].is_null()) return std::nullopt;
    const Json& value = body_[key];
    bool ok;
    if constexpr (std::is_same_v<T, std::string>) ok = value.is_string();
    else if constexpr (std::is_same_v<T, bool>) ok = value.is_boolean();
    else ok = value.is_number_integer();
    if (!ok) {
      Fail(ServiceError::Field("invalid_field_type", std::string("The member ") + key + " must be " + type_name,
                               key));
      return std::nullopt;
    }
    return value.get<T>();
  }
  std::optional<std::string> Text(const char* key) { return Get<std::string>(key, "a string"); }
  std::optional<long long> Integer(const char* key) { return Get<long long>(key, "an integer"); }
  std::optional<bool> Boolean(const char* key) { return Get<bool>(key, "a boolean"); }

  const Json& body() const { return body_; }
  void Fail(ServiceError error) {
    if (!error_) error_ = std::move(error);
  }
  void Require(const char* key, bool present) {
    if (!present) Fail(ServiceError::Field("missing_field", std::string("The member ") + key + " is required", key));
  }
  const std::optional<ServiceError>& error() const { return error_; }

 private:
  Json body_;
  std::optional<ServiceError> error_;
};

bool IsCidr(const std::string& text) {
  static const std::regex cidr(R"(^((25[0-5]|2[0-4]\d|1?\d?\d)\.){3}(25[0-5]|2[0-4]\d|1?\d?\d)/(\d|[12]\d|3[0-2])$)");
  return std::regex_match(text, cidr);
}

bool IsUuid(const std::string& text) {
  static const std::regex uuid(
      R"(^[0-9a-fA-F]{8}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{12}$)");
  return std::regex_match(text, uuid);
}

std::string Lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string TimestampNow() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03d}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(now)), ms);
}

Ordered ToJson(const Gateway& g) {
  Ordered out = Ordered::object();
  PutNumber(out, "bgp_asn", g.bgp_asn);
  PutText(out, "bgp_base_cidr", g.bgp_base_cidr);
  PutText(out, "bgp_cer_cidr", g.bgp_cer_cidr);
  PutNumber(out, "bgp_zefra_asn", g.bgp_zefra_asn);
  PutText(out, "bgp_zefra_cidr", g.bgp_zefra_cidr);
  PutText(out, "bgp_status", g.bgp_status);
  PutText(out, "completion_notice_reject_reason", g.completion_notice_reject_reason);
  out["created_at"] = g.created_at;
  PutText(out, "crn", g.crn);
  PutText(out, "cross_connect_router", g.cross_connect_router);
  out["global"] = g.global;
  PutText(out, "id", g.id);
  PutText(out, "link_status", g.link_status);
  PutText(out, "location_display_name", g.location_display_name);
  PutText(out, "location_name", g.location_name);
  out["metered"] = g.metered;
  PutText(out, "name", g.name);
  PutText(out, "operational_status", g.operational_status);
  if (!g.resource_group_id.empty()) out["resource_group"] = {{"id", g.resource_group_id}};
  PutNumber(out, "speed_mbps", g.speed_mbps);
  PutText(out, "type", g.type);
  return out;
}

Ordered ToJson(const VirtualConnection& v) {
  Ordered out = Ordered::object();
  out["created_at"] = v.created_at;
  PutText(out, "id", v.id);
  PutText(out, "name", v.name);
  PutText(out, "network_account", v.network_account);
  PutText(out, "network_id", v.network_id);
  PutText(out, "status", v.status);
  PutText(out, "type", v.type);
  return out;
}

Ordered ToJson(const Location& l) {
  Ordered out = Ordered::object();
  PutText(out, "billing_location", l.billing_location);
  PutText(out, "building_colocation_owner", l.building_colocation_owner);
  PutText(out, "display_name", l.display_name);
  PutText(out, "location_type", l.location_type);
  PutText(out, "market", l.market);
  PutText(out, "market_geography", l.market_geography);
  if (l.mzr) out["mzr"] = true;
  PutText(out, "name", l.name);
  PutText(out, "offering_type", l.offering_type);
  PutText(out, "vpc_region", l.vpc_region);
  return out;
}

Ordered ToJson(const Router& r) {
  Ordered out = Ordered::object();
  PutText(out, "router_name", r.router_name);
  PutNumber(out, "total_connections", r.total_connections);
  return out;
}

Ordered ToJson(const Speed& s) {
  Ordered out = Ordered::object();
  PutText(out, "id", s.id);
  PutNumber(out, "link_speed", s.link_speed);
  return out;
}

Json SaveGateway(const Gateway& gateway) {
  Json saved = Json::parse(ToJson(gateway).dump());
  saved["sandbox_loa_reject_reason"] = gateway.loa_reject_reason;
  saved["sandbox_completion_notice"] = Base64Encode(gateway.completion_notice);
  return saved;
}

Gateway LoadGateway(const Json& s) {
  Gateway g;
  g.bgp_asn = s.value("bgp_asn", 0LL);
  g.bgp_base_cidr = s.value("bgp_base_cidr", "");
  g.bgp_cer_cidr = s.value("bgp_cer_cidr", "");
  g.bgp_zefra_asn = s.value("bgp_zefra_asn", 0LL);
  g.bgp_zefra_cidr = s.value("bgp_zefra_cidr", "");
  g.bgp_status = s.value("bgp_status", "");
  g.completion_notice_reject_reason = s.value("completion_notice_reject_reason", "");
  g.created_at = s.value("created_at", "");
  g.crn = s.value("crn", "");
  g.cross_connect_router = s.value("cross_connect_router", "");
  g.global = s.value("global", false);
  g.id = s.value("id", "");
  g.link_status = s.value("link_status", "");
  g.location_display_name = s.value("location_display_name", "");
  g.location_name = s.value("location_name", "");
  g.metered = s.value("metered", false);
  g.name = s.value("name", "");
  g.operational_status = s.value("operational_status", "");
  if (s.contains("resource_group")) g.resource_group_id = s["resource_group"].value("id", "");
  g.speed_mbps = s.value("speed_mbps", 0LL);
  g.type = s.value("type", "");
  g.loa_reject_reason = s.value("sandbox_loa_reject_reason", "");
  if (!Base64Decode(s.value("sandbox_completion_notice", ""), g.completion_notice)) g.completion_notice.clear();
  return g;
}

VirtualConnection LoadVirtualConnection(const Json& s) {
  return {s.value("created_at", ""), s.value("id", ""),     s.value("name", ""), s.value("network_account", ""),
          s.value("network_id", ""), s.value("status", ""), s.value("type", "")};
}

BodyResult<GatewayCreate> ParseGatewayCreate(const std::string& text) {
  BodyReader in(text);
  GatewayCreate out;
  auto asn = in.Integer("bgp_asn");
  auto base = in.Text("bgp_base_cidr");
  auto cer = in.Text("bgp_cer_cidr");
  auto zefra = in.Text("bgp_zefra_cidr");
  auto carrier = in.Text("carrier_name");
  auto router = in.Text("cross_connect_router");
  auto customer = in.Text("customer_name");
  auto global = in.Boolean("global");
  auto location = in.Text("location_name");
  auto metered = in.Boolean("metered");
  auto name = in.Text("name");
  auto provider = in.Text("provider");
  auto speed = in.Integer("speed_mbps");
  auto type = in.Text("type");
  if (!in.error() && in.body().contains("resource_group") && !in.body()["resource_group"].is_null()) {
    const Json& group = in.body()["resource_group"];
    if (!group.is_object() || (group.contains("id") && !group["id"].is_string())) {
      in.Fail(ServiceError::Field("invalid_field_type", "The member resource_group must be an object with a string id",
                                  "resource_group"));
    } else if (group.contains("id")) {
      out.resource_group_id = group["id"].get<std::string>();
      if (!out.resource_group_id.empty() && !IsUuid(out.resource_group_id)) {
        in.Fail(ServiceError::Field("invalid_resource_group", "The resource group id must be a UUID",
                                    "resource_group.id"));
      }
    }
  }
  in.Require("name", name && !name->empty());
  in.Require("type", type && !type->empty());
  if (in.error()) return std::unexpected(*in.error());
  out.bgp_asn = asn.value_or(0);
  out.bgp_base_cidr = base.value_or("");
  out.bgp_cer_cidr = cer.value_or("");
  out.bgp_zefra_cidr = zefra.value_or("");
  out.carrier_name = carrier.value_or("");
  out.cross_connect_router = router.value_or("");
  out.customer_name = customer.value_or("");
  out.global = global.value_or(false);
  out.location_name = location.value_or("");
  out.metered = metered.value_or(false);
  out.name = *name;
  out.provider = provider.value_or("");
  out.speed_mbps = speed.value_or(0);
  out.type = *type;

  std::string kind = Lower(out.type);
  if (kind != "dedicated" && kind != "connect") {
    return std::unexpected(
        ServiceError::Field("invalid_gateway_type", "The gateway type must be dedicated or connect", "type"));
  }
  if (out.bgp_asn == 0) return std::unexpected(ServiceError::Field("missing_field", "The member bgp_asn is required", "bgp_asn"));
  if (out.bgp_asn < 1 || out.bgp_asn > 4294967295LL) {
    return std::unexpected(ServiceError::Field("invalid_bgp_asn", "The BGP ASN must be between 1 and 4294967295", "bgp_asn"));
  }
  for (auto [key, value] : {std::pair{"bgp_base_cidr", &out.bgp_base_cidr}, std::pair{"bgp_cer_cidr", &out.bgp_cer_cidr},
                            std::pair{"bgp_zefra_cidr", &out.bgp_zefra_cidr}}) {
    if (!value->empty() && !IsCidr(*value)) {
      return std::unexpected(ServiceError::Field("invalid_cidr", std::string("The member ") + key + " must be an IPv4 CIDR", key));
    }
  }
  const Location* where = FindLocation(out.location_name);
  if (out.location_name.empty()) {
    return std::unexpected(ServiceError::Field("missing_field", "The member location_name is required", "location_name"));
  }
  if (!where) {
    return std::unexpected(ServiceError::Field("invalid_location", "Unknown location '" + out.location_name + "'", "location_name"));
  }
  bool router_known = false;
  for (const auto& r : where->routers) router_known |= r.router_name == out.cross_connect_router;
  if (!router_known) {
    return std::unexpected(ServiceError::Field(
        "invalid_cross_connect_router",
        "Unknown cross-connect router '" + out.cross_connect_router + "' at location " + out.location_name,
        "cross_connect_router"));
  }
  bool speed_known = false;
  for (const auto& s : FindOfferingType(where->offering_type)->speeds) speed_known |= s.link_speed == out.speed_mbps;
  if (!speed_known) {
    return std::unexpected(ServiceError::Field("invalid_speed",
                                               "The speed " + std::to_string(out.speed_mbps) +
                                                   " Mbps is not offered at location " + out.location_name,
                                               "speed_mbps"));
  }
  return out;
}

BodyResult<GatewayUpdate> ParseGatewayUpdate(const std::string& text) {
  BodyReader in(text);
  GatewayUpdate out;
  out.global = in.Boolean("global");
  out.loa_reject_reason = in.Text("loa_reject_reason");
  out.name = in.Text("name");
  out.operational_status = in.Text("operational_status");
  out.speed_mbps = in.Integer("speed_mbps");
  if (in.error()) return std::unexpected(*in.error());
  if (out.operational_status && *out.operational_status != "loa_accepted" &&
      *out.operational_status != "loa_rejected") {
    return std::unexpected(ServiceError::Field(
        "invalid_operational_status", "The operational status must be loa_accepted or loa_rejected",
        "operational_status"));
  }
  if (out.name && out.name->empty()) {
    return std::unexpected(ServiceError::Field("invalid_name", "The name must not be empty", "name"));
  }
  return out;
}

BodyResult<ConnectionCreate> ParseConnectionCreate(const std::string& text) {
  BodyReader in(text);
  auto name = in.Text("name");
  auto network = in.Text("network_id");
  auto type = in.Text("type");
  in.Require("name", name && !name->empty());
  in.Require("type", type && !type->empty());
  if (in.error()) return std::unexpected(*in.error());
  ConnectionCreate out{*name, network.value_or(""), *type};
  if (out.type != "classic" && out.type != "vpc") {
    return std::unexpected(ServiceError::Field("invalid_connection_type", "The type must be classic or vpc", "type"));
  }
  if (out.type == "vpc" && out.network_id.empty()) {
    return std::unexpected(
        ServiceError::Field("missing_field", "The member network_id is required for a vpc connection", "network_id"));
  }
  return out;
}

BodyResult<ConnectionUpdate> ParseConnectionUpdate(const std::string& text) {
  BodyReader in(text);
  ConnectionUpdate out;
  out.name = in.Text("name");
  out.status = in.Text("status");
  if (in.error()) return std::unexpected(*in.error());
  if (out.status && *out.status != "attached" && *out.status != "rejected") {
    return std::unexpected(ServiceError::Field("invalid_status", "The status must be attached or rejected", "status"));
  }
  if (out.name && out.name->empty()) {
    return std::unexpected(ServiceError::Field("invalid_name", "The name must not be empty", "name"));
  }
  return out;
}

}  // namespace qn::tools::sandbox
