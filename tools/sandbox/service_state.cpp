#include "sandbox/service_state.h"

#include <algorithm>
#include <cstdio>

#include "common/atomic_file.h"
#include "common/encoding.h"
#include "sandbox/pdf.h"

namespace qn::tools::sandbox {
namespace {

std::string Lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

ServiceError GatewayNotFound(const std::string& id, const char* parameter = "id") {
  return ServiceError::NotFound("Gateway", id, parameter);
}

ServiceError Conflict(const std::string& what, const std::string& name) {
  return {409, "conflict", "A " + what + " named '" + name + "' already exists", "name", "field"};
}

bool SpeedOffered(const std::string& location_name, long long speed) {
  const Location* location = FindLocation(location_name);
  if (!location) return false;
  for (const auto& s : FindOfferingType(location->offering_type)->speeds) {
    if (s.link_speed == speed) return true;
  }
  return false;
}

}  // namespace

ServiceState::ServiceState(std::string state_file, const TokenIssuer* tokens, std::string region)
    : state_file_(std::move(state_file)), tokens_(tokens), region_(std::move(region)) {}

void ServiceState::Restore(const nlohmann::json& saved) {
  std::lock_guard lock(mutex_);
  const nlohmann::json gateways = saved.value("gateways", nlohmann::json::array());
  const nlohmann::json connections = saved.value("connections", nlohmann::json::object());
  for (const auto& g : gateways) gateways_.push_back(LoadGateway(g));
  for (const auto& [gateway_id, list] : connections.items()) {
    for (const auto& c : list) connections_[gateway_id].push_back(LoadVirtualConnection(c));
  }
}

void ServiceState::Persist() {
  std::lock_guard lock(mutex_);
  PersistLocked();
}

void ServiceState::PersistLocked() {
  if (state_file_.empty()) return;
  nlohmann::json saved;
  saved["account"] = {{"guid", tokens_->account().guid}, {"name", tokens_->account().name}};
  saved["gateways"] = nlohmann::json::array();
  for (const auto& g : gateways_) saved["gateways"].push_back(SaveGateway(g));
  saved["connections"] = nlohmann::json::object();
  for (const auto& [gateway_id, list] : connections_) {
    auto& out = saved["connections"][gateway_id] = nlohmann::json::array();
    for (const auto& c : list) out.push_back(nlohmann::json::parse(ToJson(c).dump()));
  }
  saved["tokens"] = tokens_->Save();
  if (auto written = WriteFileAtomically(state_file_, saved.dump(2)); !written) {
    std::fprintf(stderr, "qn-sandbox: %s\n", written.error().Text().c_str());
  }
}

Gateway* ServiceState::Find(const std::string& id) {
  for (auto& g : gateways_) {
    if (g.id == id) return &g;
  }
  return nullptr;
}

VirtualConnection* ServiceState::FindConnection(const std::string& gateway_id, const std::string& id) {
  for (auto& c : connections_[gateway_id]) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

bool ServiceState::Advance(Gateway& g) {
  if (g.operational_status == "create_pending") {
    if (Lower(g.type) == "dedicated") {
      g.operational_status = "loa_created";
    } else {
      g.operational_status = "provisioned";
      g.link_status = g.bgp_status = "UP";
    }
    return true;
  }
  if (g.operational_status == "loa_rejected") {  // a corrected LOA is issued
    g.operational_status = "loa_created";
    return true;
  }
  return false;
}

bool ServiceState::Advance(VirtualConnection& c) {
  if (c.status != "pending") return false;
  c.status = "attached";
  return true;
}

std::vector<Gateway> ServiceState::ListGateways() {
  std::lock_guard lock(mutex_);
  bool changed = false;
  for (auto& g : gateways_) changed |= Advance(g);
  if (changed) PersistLocked();
  return gateways_;
}

StateResult<Gateway> ServiceState::GetGateway(const std::string& id) {
  std::lock_guard lock(mutex_);
  Gateway* g = Find(id);
  if (!g) return std::unexpected(GatewayNotFound(id));
  if (Advance(*g)) PersistLocked();
  return *g;
}

StateResult<Gateway> ServiceState::CreateGateway(const GatewayCreate& body) {
  std::lock_guard lock(mutex_);
  for (const auto& g : gateways_) {
    if (g.name == body.name) return std::unexpected(Conflict("gateway", body.name));
  }
  const Location* location = FindLocation(body.location_name);
  Gateway g;
  g.id = RandomUuid();
  g.bgp_asn = body.bgp_asn;
  g.bgp_base_cidr = body.bgp_base_cidr.empty() ? "169.254.0.0/16" : body.bgp_base_cidr;
  g.bgp_cer_cidr = body.bgp_cer_cidr.empty() ? "169.254.0.2/30" : body.bgp_cer_cidr;
  g.bgp_zefra_asn = 64990;
  g.bgp_zefra_cidr = body.bgp_zefra_cidr.empty() ? "169.254.0.1/30" : body.bgp_zefra_cidr;
  g.bgp_status = "DOWN";
  g.created_at = TimestampNow();
  g.crn = "crn:v1:zefracloud:public:quillon:" + region_ + ":a/" + tokens_->account().guid + "::gateway:" + g.id;
  g.cross_connect_router = body.cross_connect_router;
  g.global = body.global;
  g.link_status = "DOWN";
  g.location_display_name = location ? location->display_name : "";
  g.location_name = body.location_name;
  g.metered = body.metered;
  g.name = body.name;
  g.operational_status = "create_pending";
  g.resource_group_id = body.resource_group_id;
  g.speed_mbps = body.speed_mbps;
  g.type = body.type;
  gateways_.push_back(g);
  PersistLocked();
  return g;
}

StateResult<Gateway> ServiceState::UpdateGateway(const std::string& id, const GatewayUpdate& body) {
  std::lock_guard lock(mutex_);
  Gateway* g = Find(id);
  if (!g) return std::unexpected(GatewayNotFound(id));
  Advance(*g);
  if (body.name && *body.name != g->name) {
    for (const auto& other : gateways_) {
      if (other.name == *body.name) return std::unexpected(Conflict("gateway", *body.name));
    }
  }
  if (body.speed_mbps && *body.speed_mbps != 0 && !SpeedOffered(g->location_name, *body.speed_mbps)) {
    return std::unexpected(ServiceError::Field(
        "invalid_speed", "The speed " + std::to_string(*body.speed_mbps) + " Mbps is not offered at location " +
                             g->location_name, "speed_mbps"));
  }
  if (body.operational_status) {
    if (Lower(g->operational_status) != "loa_created") {
      return std::unexpected(ServiceError::Field(
          "invalid_state", "The LOA can only be accepted or rejected while the gateway is in the state loa_created",
          "operational_status"));
    }
    if (*body.operational_status == "loa_rejected" && body.loa_reject_reason.value_or("").empty()) {
      return std::unexpected(ServiceError::Field(
          "missing_field", "A loa_reject_reason is required to reject the LOA", "loa_reject_reason"));
    }
  }
  if (body.name) g->name = *body.name;
  if (body.global) g->global = *body.global;
  if (body.speed_mbps && *body.speed_mbps != 0) g->speed_mbps = *body.speed_mbps;
  if (body.loa_reject_reason) g->loa_reject_reason = *body.loa_reject_reason;
  if (body.operational_status) {
    g->operational_status =
        *body.operational_status == "loa_accepted" ? "awaiting_completion_notice" : "loa_rejected";
  }
  PersistLocked();
  return *g;
}

StateResult<void> ServiceState::DeleteGateway(const std::string& id) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(gateways_.begin(), gateways_.end(), [&](const Gateway& g) { return g.id == id; });
  if (it == gateways_.end()) return std::unexpected(GatewayNotFound(id));
  gateways_.erase(it);
  connections_.erase(id);
  PersistLocked();
  return {};
}

StateResult<std::vector<VirtualConnection>> ServiceState::ListConnections(const std::string& gateway_id) {
  std::lock_guard lock(mutex_);
  if (!Find(gateway_id)) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  auto it = connections_.find(gateway_id);
  if (it == connections_.end()) return std::vector<VirtualConnection>{};
  bool changed = false;
  for (auto& c : it->second) changed |= Advance(c);
  if (changed) PersistLocked();
  return it->second;
}

StateResult<VirtualConnection> ServiceState::GetConnection(const std::string& gateway_id, const std::string& id) {
  std::lock_guard lock(mutex_);
  if (!Find(gateway_id)) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  VirtualConnection* c = FindConnection(gateway_id, id);
  if (!c) return std::unexpected(ServiceError::NotFound("Virtual connection", id, "id"));
  if (Advance(*c)) PersistLocked();
  return *c;
}

StateResult<VirtualConnection> ServiceState::CreateConnection(const std::string& gateway_id,
                                                              const ConnectionCreate& body) {
  std::lock_guard lock(mutex_);
  if (!Find(gateway_id)) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  auto& list = connections_[gateway_id];
  for (const auto& c : list) {
    if (c.name == body.name) return std::unexpected(Conflict("virtual connection", body.name));
  }
  VirtualConnection c{TimestampNow(), RandomUuid(), body.name, tokens_->account().guid, body.network_id,
                      "pending", body.type};
  list.push_back(c);
  PersistLocked();
  return c;
}

StateResult<VirtualConnection> ServiceState::UpdateConnection(const std::string& gateway_id, const std::string& id,
                                                              const ConnectionUpdate& body) {
  std::lock_guard lock(mutex_);
  if (!Find(gateway_id)) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  VirtualConnection* c = FindConnection(gateway_id, id);
  if (!c) return std::unexpected(ServiceError::NotFound("Virtual connection", id, "id"));
  if (body.name && *body.name != c->name) {
    for (const auto& other : connections_[gateway_id]) {
      if (other.name == *body.name) return std::unexpected(Conflict("virtual connection", *body.name));
    }
  }
  if (body.name) c->name = *body.name;
  if (body.status) c->status = *body.status;
  PersistLocked();
  return *c;
}

StateResult<void> ServiceState::DeleteConnection(const std::string& gateway_id, const std::string& id) {
  std::lock_guard lock(mutex_);
  if (!Find(gateway_id)) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  auto& list = connections_[gateway_id];
  auto it = std::find_if(list.begin(), list.end(), [&](const VirtualConnection& c) { return c.id == id; });
  if (it == list.end()) return std::unexpected(ServiceError::NotFound("Virtual connection", id, "id"));
  list.erase(it);
  PersistLocked();
  return {};
}

StateResult<std::string> ServiceState::Loa(const std::string& gateway_id) {
  std::lock_guard lock(mutex_);
  Gateway* g = Find(gateway_id);
  if (!g) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  if (Lower(g->type) != "dedicated" || g->operational_status == "create_pending") {
    return std::unexpected(ServiceError{404, "loa_not_found", "No LOA has been issued for gateway " + g->id,
                                        "gateway_id", "parameter"});
  }
  return MakePdf("Letter of Authorisation and Connecting Facility Assignment",
                 {"Gateway: " + g->name + " (" + g->id + ")", "Location: " + g->location_display_name + " (" +
                      g->location_name + ")",
                  "Cross-connect router: " + g->cross_connect_router,
                  "Speed: " + std::to_string(g->speed_mbps) + " Mbps", "Issued: " + g->created_at,
                  "Present this letter to the building's colocation provider to order the cross-connect."});
}

StateResult<std::string> ServiceState::CompletionNotice(const std::string& gateway_id) {
  std::lock_guard lock(mutex_);
  Gateway* g = Find(gateway_id);
  if (!g) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  if (g->completion_notice.empty()) {
    return std::unexpected(ServiceError{404, "completion_notice_not_found",
                                        "No completion notice has been uploaded for gateway " + g->id, "gateway_id",
                                        "parameter"});
  }
  return g->completion_notice;
}

StateResult<void> ServiceState::UploadCompletionNotice(const std::string& gateway_id, const std::string& document) {
  std::lock_guard lock(mutex_);
  Gateway* g = Find(gateway_id);
  if (!g) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  if (Lower(g->operational_status) != "awaiting_completion_notice") {
    return std::unexpected(ServiceError{400, "invalid_state",
                                        "A completion notice can only be uploaded while the gateway is in the state "
                                        "awaiting_completion_notice",
                                        "gateway_id", "parameter"});
  }
  g->completion_notice = document;
  g->completion_notice_reject_reason.clear();
  g->operational_status = "provisioned";
  g->link_status = g->bgp_status = "UP";
  PersistLocked();
  return {};
}

}  // namespace qn::tools::sandbox
