/*
 * Keeps the sandbox's gateways and virtual connections in memory, behind the service's routes, and
 * writes the whole state to a JSON file after changes. Public operations take `mutex_` for their
 * full length, then use helpers that expect it to be held: `Find`, `FindConnection`, `Advance`,
 * `Touch` and `PersistLocked`. No timer drives the lifecycle: reads and gateway updates call
 * `Advance`, which moves a record on once `lifecycle_delay_` has passed since its last `Touch`.
 * `Restore` fills the lists from a saved state, and results go back as copies or as a service
 * error.
 */
#include "sandbox/service_state.h"

#include <algorithm>
#include <cstdio>

#include "common/atomic_file.h"
#include "common/random_ids.h"
#include "sandbox/catalogue.h"
#include "sandbox/pdf.h"

namespace qn::tools::sandbox {
namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char matters because `std::tolower` is undefined for negative values,
  // which a plain char can hold for non-ASCII bytes.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// `parameter` names the path parameter to blame: "id" where the gateway itself is addressed,
// "gateway_id" where the caller works on something beneath a gateway.
ServiceError GatewayNotFound(const std::string& id, const char* parameter = "id") {
  return ServiceError::NotFound("Gateway", id, parameter);
}

ServiceError Conflict(const std::string& what, const std::string& name) {
  return {409, "conflict", "A " + what + " named '" + name + "' already exists", "name", "field"};
}

// A resource group id as the service returns it: 8-4-4-4-12 lower-case hex
// digits (the create body may leave the hyphens out).
std::string CanonicalUuid(const std::string& id) {
  // Hyphens are dropped wherever they stand, so hyphenated and bare ids take the same path.
  std::string digits;
  for (char c : id) {
    if (c != '-') digits += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Only the length is checked, not that the characters are hex digits; an id of any other length
  // goes back exactly as given, case included.
  if (digits.size() != 32) return id;
  // For example, "0123456789ABCDEF0123456789ABCDEF" becomes
  // "01234567-89ab-cdef-0123-456789abcdef".
  return digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" + digits.substr(16, 4) +
         "-" + digits.substr(20);
}

}  // namespace

// `tokens` is kept as a plain pointer and read on later creates and saves, so the issuer must
// outlive this object. An empty `state_file` turns saving off, and a zero `lifecycle_delay` makes
// each pending step due at once.
ServiceState::ServiceState(std::string state_file, const TokenIssuer* tokens, std::string region,
                           std::chrono::seconds lifecycle_delay)
    : state_file_(std::move(state_file)),
      tokens_(tokens),
      region_(std::move(region)),
      lifecycle_delay_(lifecycle_delay) {}

// Appends to the lists already held, without clearing them. The first entry that cannot be loaded
// ends the restore with its error, while entries loaded before it stay. The saved account and
// tokens are not read here.
sdk::Status ServiceState::Restore(const nlohmann::json& saved) {
  std::lock_guard lock(mutex_);
  // A missing key counts as an empty collection. `saved` itself must be a JSON object, since
  // `value` throws on other types.
  const nlohmann::json gateways = saved.value("gateways", nlohmann::json::array());
  const nlohmann::json connections = saved.value("connections", nlohmann::json::object());
  for (const auto& g : gateways) {
    auto gateway = LoadGateway(g);
    if (!gateway) return std::unexpected(gateway.error());
    // Change times are not part of the saved state, so the lifecycle delay starts again from the
    // moment of the restore.
    Touch(gateway->record.ID);
    gateways_.push_back(std::move(*gateway));
  }
  for (const auto& [gateway_id, list] : connections.items()) {
    for (const auto& c : list) {
      auto connection = LoadConnection(c);
      if (!connection) return std::unexpected(connection.error());
      Touch(connection->ID);
      connections_[gateway_id].push_back(std::move(*connection));
    }
  }
  return {};
}

void ServiceState::Persist() {
  std::lock_guard lock(mutex_);
  PersistLocked();
}

// The caller must hold `mutex_`. Each call rewrites the complete state, not just the record that
// changed.
void ServiceState::PersistLocked() {
  if (state_file_.empty()) return;
  nlohmann::json saved;
  saved["account"] = {{"guid", tokens_->account().guid}, {"name", tokens_->account().name}};
  // Set before the loop so that a state without gateways is saved as an empty array and not as a
  // missing key.
  saved["gateways"] = nlohmann::json::array();
  for (const auto& g : gateways_) saved["gateways"].push_back(SaveGateway(g));
  saved["connections"] = nlohmann::json::object();
  for (const auto& [gateway_id, list] : connections_) {
    auto& out = saved["connections"][gateway_id] = nlohmann::json::array();
    for (const auto& c : list) out.push_back(SaveConnection(c));
  }
  saved["tokens"] = tokens_->Save();
  // A failed write is only reported on stderr: the calling operation still succeeds, and memory
  // stays ahead of the file until a later save works.
  if (auto written = WriteFileAtomically(state_file_, saved.dump(2)); !written) {
    std::fprintf(stderr, "qn-sandbox: %s\n", written.error().Text().c_str());
  }
}

// The pointer leads into `gateways_`, so it holds only under the lock and until the list grows or
// shrinks. Null means no such id.
GatewayEntry* ServiceState::Find(const std::string& id) {
  for (auto& g : gateways_) {
    if (g.record.ID == id) return &g;
  }
  return nullptr;
}

models::VirtualConnection* ServiceState::FindConnection(const std::string& gateway_id, const std::string& id) {
  // Indexing adds an empty list when the gateway has none yet, so callers first check that the
  // gateway exists; otherwise an unknown id would leave an entry behind.
  for (auto& c : connections_[gateway_id]) {
    if (c.ID == id) return &c;
  }
  return nullptr;
}

// With a delay of 5 seconds, an id touched 3 seconds ago is not due, and one touched 5 seconds ago
// is. An id with no recorded change is due at once.
bool ServiceState::Due(const std::string& id) const {
  if (lifecycle_delay_.count() == 0) return true;
  auto it = changed_at_.find(id);
  return it == changed_at_.end() || std::chrono::steady_clock::now() - it->second >= lifecycle_delay_;
}

// The steady clock keeps the delay independent of changes to the system time.
void ServiceState::Touch(const std::string& id) { changed_at_[id] = std::chrono::steady_clock::now(); }

// Moves a gateway at most one step and returns true if it changed, which tells the caller to save.
// The caller must hold `mutex_`.
bool ServiceState::Advance(models::Gateway& g) {
  // The states waiting on the customer, loa_created and awaiting_completion_notice, are left alone
  // here; `UpdateGateway` and `UploadCompletionNotice` move those on.
  if (g.OperationalStatus != "create_pending" && g.OperationalStatus != "loa_rejected") return false;
  if (!Due(g.ID)) return false;
  Touch(g.ID);
  if (g.OperationalStatus == "create_pending") {
    // Only a dedicated gateway goes through the LOA steps. Other types are provisioned directly,
    // with link and BGP up.
    if (Lower(g.Type) == "dedicated") {
      g.OperationalStatus = "loa_created";
    } else {
      g.OperationalStatus = "provisioned";
      g.LinkStatus = g.BgpStatus = "UP";
    }
    return true;
  }
  if (g.OperationalStatus == "loa_rejected") {  // a corrected LOA is issued
    g.OperationalStatus = "loa_created";
    return true;
  }
  return false;
}

// A connection has one timed step, from pending to attached; other statuses stay as they are.
bool ServiceState::Advance(models::VirtualConnection& c) {
  if (c.Status != "pending" || !Due(c.ID)) return false;
  Touch(c.ID);
  c.Status = "attached";
  return true;
}

std::vector<models::Gateway> ServiceState::ListGateways() {
  std::lock_guard lock(mutex_);
  bool changed = false;
  std::vector<models::Gateway> records;
  for (auto& g : gateways_) {
    // `|=` runs `Advance` for each gateway; a short-circuiting `||` would stop advancing after the
    // first change.
    changed |= Advance(g.record);
    records.push_back(g.record);
  }
  if (changed) PersistLocked();
  return records;
}

// Advances and copies only the gateways on the requested page; those outside it keep their stored
// status until something reads them.
ListSlice<models::Gateway> ServiceState::ListGateways(std::size_t offset, std::size_t limit) {
  std::lock_guard lock(mutex_);
  ListSlice<models::Gateway> slice;
  slice.total = gateways_.size();
  const std::size_t from = std::min(offset, gateways_.size());
  // The limit is compared with what remains, so a huge limit cannot overflow the sum. With 25
  // gateways, offset 20 and limit 10 give 20 to 25; offset 40 gives an empty page while the total
  // stays 25.
  const std::size_t end = from + std::min(limit, gateways_.size() - from);
  bool changed = false;
  slice.items.reserve(end - from);
  for (std::size_t i = from; i < end; ++i) {
    changed |= Advance(gateways_[i].record);
    slice.items.push_back(gateways_[i].record);
  }
  if (changed) PersistLocked();
  return slice;
}

StateResult<models::Gateway> ServiceState::GetGateway(const std::string& id) {
  std::lock_guard lock(mutex_);
  GatewayEntry* g = Find(id);
  if (!g) return std::unexpected(GatewayNotFound(id));
  // A read can therefore write the state file, but only when the status moved.
  if (Advance(g->record)) PersistLocked();
  return g->record;
}

StateResult<models::Gateway> ServiceState::CreateGateway(const models::PostGatewaysBody& body) {
  std::lock_guard lock(mutex_);
  for (const auto& g : gateways_) {
    // Names are unique across gateways, compared with case; the check comes before anything is
    // stored.
    if (g.record.Name == body.Name) return std::unexpected(Conflict("gateway", body.Name));
  }
  // May be null for a location outside the catalogue, in which case the display name below stays
  // empty.
  const Location* location = FindLocation(body.LocationName);
  models::Gateway g;
  g.ID = RandomUuid();
  g.BgpAsn = body.BgpAsn;
  g.BgpBaseCidr = body.BgpBaseCidr.empty() ? "169.254.0.0/16" : body.BgpBaseCidr;
  g.BgpCerCidr = body.BgpCerCidr.empty() ? "169.254.0.2/30" : body.BgpCerCidr;
  g.BgpZefraAsn = 64990;
  g.BgpZefraCidr = body.BgpZefraCidr.empty() ? "169.254.0.1/30" : body.BgpZefraCidr;
  g.BgpStatus = "DOWN";
  g.CreatedAt = Now();
  // With region "r1", account guid "a1" and id "g1" this gives
  // "crn:v1:zefracloud:public:quillon:r1:a/a1::gateway:g1", so the id must already be set.
  g.Crn = "crn:v1:zefracloud:public:quillon:" + region_ + ":a/" + tokens_->account().guid + "::gateway:" + g.ID;
  g.CrossConnectRouter = body.CrossConnectRouter;
  g.Global = body.Global;
  g.LinkStatus = "DOWN";
  g.LocationDisplayName = location ? location->record.DisplayName : "";
  g.LocationName = body.LocationName;
  g.Metered = body.Metered;
  g.Name = body.Name;
  g.OperationalStatus = "create_pending";
  // An absent group or an empty id leaves the gateway without a resource group.
  if (body.ResourceGroup && !body.ResourceGroup->ID.empty()) {
    g.ResourceGroup = models::GatewayResourceGroup{.ID = CanonicalUuid(body.ResourceGroup->ID)};
  }
  g.SpeedMbps = body.SpeedMbps;
  g.Type = body.Type;
  gateways_.push_back({g, "", ""});
  // Starts the delay before the first `Advance` out of create_pending.
  Touch(g.ID);
  PersistLocked();
  return g;
}

StateResult<models::Gateway> ServiceState::UpdateGateway(const std::string& id,
                                                         const models::PatchGatewaysIDBody& body) {
  std::lock_guard lock(mutex_);
  GatewayEntry* entry = Find(id);
  if (!entry) return std::unexpected(GatewayNotFound(id));
  models::Gateway& g = entry->record;
  // Brings the status up to date first, so that an LOA which has just fallen due can be accepted
  // or rejected in this same request.
  Advance(g);
  // Sending the current name again is not a conflict; without this test the gateway would collide
  // with itself in the loop.
  if (!body.Name.empty() && body.Name != g.Name) {
    for (const auto& other : gateways_) {
      if (other.record.Name == body.Name) return std::unexpected(Conflict("gateway", body.Name));
    }
  }
  // Zero means the body leaves the speed alone. All checks come before the first assignment below,
  // so a refused request applies none of its fields.
  if (body.SpeedMbps != 0 && !SpeedOffered(g.LocationName, body.SpeedMbps)) {
    return std::unexpected(ServiceError::Field(
        "invalid_speed",
        "The speed " + std::to_string(body.SpeedMbps) + " Mbps is not offered at location " + g.LocationName,
        "speed_mbps"));
  }
  if (!body.OperationalStatus.empty()) {
    if (Lower(g.OperationalStatus) != "loa_created") {
      return std::unexpected(ServiceError::Field(
          "invalid_state", "The LOA can only be accepted or rejected while the gateway is in the state loa_created",
          "operational_status"));
    }
    if (body.OperationalStatus == "loa_rejected" && body.LoaRejectReason.empty()) {
      return std::unexpected(ServiceError::Field(
          "missing_field", "A loa_reject_reason is required to reject the LOA", "loa_reject_reason"));
    }
  }
  if (!body.Name.empty()) g.Name = body.Name;
  // `Global` is tested for presence, not for its value, so an explicit false is applied while an
  // omitted field changes nothing.
  if (body.Global) g.Global = *body.Global;
  if (body.SpeedMbps != 0) g.SpeedMbps = body.SpeedMbps;
  if (!body.LoaRejectReason.empty()) entry->loa_reject_reason = body.LoaRejectReason;
  if (!body.OperationalStatus.empty()) {
    Touch(g.ID);
    // Acceptance leads to the state that `UploadCompletionNotice` requires. Rejection leads to
    // loa_rejected, from which `Advance` returns to loa_created after the delay that the `Touch`
    // above restarted.
    g.OperationalStatus = body.OperationalStatus == "loa_accepted" ? "awaiting_completion_notice" : "loa_rejected";
  }
  PersistLocked();
  return g;
}

StateResult<void> ServiceState::DeleteGateway(const std::string& id) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(gateways_.begin(), gateways_.end(), [&](const GatewayEntry& g) { return g.record.ID == id; });
  if (it == gateways_.end()) return std::unexpected(GatewayNotFound(id));
  gateways_.erase(it);
  // Connections are held apart from their gateway, keyed by its id, so they have to be removed
  // along with it.
  connections_.erase(id);
  PersistLocked();
  return {};
}

StateResult<std::vector<models::VirtualConnection>> ServiceState::ListConnections(const std::string& gateway_id) {
  std::lock_guard lock(mutex_);
  if (!Find(gateway_id)) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  // `find` is used instead of indexing so that listing a gateway without connections adds no empty
  // entry.
  auto it = connections_.find(gateway_id);
  if (it == connections_.end()) return std::vector<models::VirtualConnection>{};
  bool changed = false;
  for (auto& c : it->second) changed |= Advance(c);
  if (changed) PersistLocked();
  return it->second;
}

StateResult<models::VirtualConnection> ServiceState::GetConnection(const std::string& gateway_id,
                                                                  const std::string& id) {
  std::lock_guard lock(mutex_);
  if (!Find(gateway_id)) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  models::VirtualConnection* c = FindConnection(gateway_id, id);
  if (!c) return std::unexpected(ServiceError::NotFound("Virtual connection", id, "id"));
  if (Advance(*c)) PersistLocked();
  return *c;
}

StateResult<models::VirtualConnection> ServiceState::CreateConnection(
    const std::string& gateway_id, const models::PostGatewaysGatewayIDVirtualConnectionsBody& body) {
  std::lock_guard lock(mutex_);
  if (!Find(gateway_id)) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  auto& list = connections_[gateway_id];
  for (const auto& c : list) {
    // Connection names need to be unique only within one gateway; two gateways may each have a
    // connection of the same name.
    if (c.Name == body.Name) return std::unexpected(Conflict("virtual connection", body.Name));
  }
  models::VirtualConnection c;
  c.CreatedAt = Now();
  c.ID = RandomUuid();
  c.Name = body.Name;
  // The connection is recorded under the sandbox's own account, not one taken from the body.
  c.NetworkAccount = tokens_->account().guid;
  c.NetworkID = body.NetworkID;
  c.Status = "pending";
  c.Type = body.Type;
  list.push_back(c);
  Touch(c.ID);
  PersistLocked();
  return c;
}

StateResult<models::VirtualConnection> ServiceState::UpdateConnection(
    const std::string& gateway_id, const std::string& id,
    const models::PatchGatewaysGatewayIDVirtualConnectionsIDBody& body) {
  std::lock_guard lock(mutex_);
  if (!Find(gateway_id)) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  models::VirtualConnection* c = FindConnection(gateway_id, id);
  if (!c) return std::unexpected(ServiceError::NotFound("Virtual connection", id, "id"));
  // As with gateways, the connection's own current name is let through before its siblings are
  // searched.
  if (!body.Name.empty() && body.Name != c->Name) {
    for (const auto& other : connections_[gateway_id]) {
      if (other.Name == body.Name) return std::unexpected(Conflict("virtual connection", body.Name));
    }
  }
  if (!body.Name.empty()) c->Name = body.Name;
  if (!body.Status.empty()) {
    // A given status is stored directly, whatever the current one is. If it is pending, the
    // `Touch` below makes `Advance` wait the full delay before attaching.
    c->Status = body.Status;
    Touch(c->ID);
  }
  PersistLocked();
  return *c;
}

StateResult<void> ServiceState::DeleteConnection(const std::string& gateway_id, const std::string& id) {
  std::lock_guard lock(mutex_);
  if (!Find(gateway_id)) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  auto& list = connections_[gateway_id];
  auto it = std::find_if(list.begin(), list.end(), [&](const models::VirtualConnection& c) { return c.ID == id; });
  if (it == list.end()) return std::unexpected(ServiceError::NotFound("Virtual connection", id, "id"));
  list.erase(it);
  PersistLocked();
  return {};
}

// Builds the letter afresh from the current record on each call, so a renamed gateway shows its
// new name. The stored status decides whether there is one; this method does not advance it.
StateResult<std::string> ServiceState::Loa(const std::string& gateway_id) {
  std::lock_guard lock(mutex_);
  GatewayEntry* entry = Find(gateway_id);
  if (!entry) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  const models::Gateway& g = entry->record;
  if (Lower(g.Type) != "dedicated" || g.OperationalStatus == "create_pending") {
    return std::unexpected(ServiceError{404, "loa_not_found", "No LOA has been issued for gateway " + g.ID,
                                        "gateway_id", "parameter"});
  }
  return MakePdf("Letter of Authorisation and Connecting Facility Assignment",
                 {"Gateway: " + g.Name + " (" + g.ID + ")",
                  "Location: " + g.LocationDisplayName + " (" + g.LocationName + ")",
                  "Cross-connect router: " + g.CrossConnectRouter, "Speed: " + std::to_string(g.SpeedMbps) + " Mbps",
                  "Issued: " + g.CreatedAt.String(),
                  "Present this letter to the building's colocation provider to order the cross-connect."});
}

StateResult<std::string> ServiceState::CompletionNotice(const std::string& gateway_id) {
  std::lock_guard lock(mutex_);
  GatewayEntry* g = Find(gateway_id);
  if (!g) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  // An empty string stands for no upload.
  if (g->completion_notice.empty()) {
    return std::unexpected(ServiceError{404, "completion_notice_not_found",
                                        "No completion notice has been uploaded for gateway " + g->record.ID,
                                        "gateway_id",
                                        "parameter"});
  }
  return g->completion_notice;
}

StateResult<void> ServiceState::UploadCompletionNotice(const std::string& gateway_id, const std::string& document) {
  std::lock_guard lock(mutex_);
  GatewayEntry* g = Find(gateway_id);
  if (!g) return std::unexpected(GatewayNotFound(gateway_id, "gateway_id"));
  // A successful upload leaves this state, so a second upload for the same gateway is refused.
  if (Lower(g->record.OperationalStatus) != "awaiting_completion_notice") {
    return std::unexpected(ServiceError{400, "invalid_state",
                                        "A completion notice can only be uploaded while the gateway is in the state "
                                        "awaiting_completion_notice",
                                        "gateway_id", "parameter"});
  }
  g->completion_notice = document;
  g->record.CompletionNoticeRejectReason.clear();
  // The upload completes the dedicated gateway's path at once, without the delay, ending in the
  // same provisioned and UP values that `Advance` gives the other types.
  g->record.OperationalStatus = "provisioned";
  g->record.LinkStatus = g->record.BgpStatus = "UP";
  PersistLocked();
  return {};
}

}  // namespace qn::tools::sandbox
