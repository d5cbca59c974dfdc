// The sandbox's data: gateways with their lifecycle, their virtual
// connections and documents. Every operation is atomic under one lock; when a
// state file is given, every change is written to it whole (temporary file,
// then rename) together with the identity services' token records.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sandbox/request_bodies.h"
#include "sandbox/resources.h"
#include "sandbox/token_issuer.h"

namespace qn::tools::sandbox {

template <class T>
using StateResult = std::expected<T, ServiceError>;

// One page of a list: its items and the length of the whole list.
template <class Item>
struct ListSlice {
  std::vector<Item> items;
  std::size_t total = 0;
};

class ServiceState {
 public:
  // `region` goes into the resources' cloud resource names. With a
  // `lifecycle_delay`, pending work moves on only once a resource has been
  // that long in its state (see Advance).
  ServiceState(std::string state_file, const TokenIssuer* tokens, std::string region,
               std::chrono::seconds lifecycle_delay = std::chrono::seconds(0));

  // Restores gateways and connections from a saved state (the file's
  // content); fails on a record the models do not decode.
  sdk::Status Restore(const nlohmann::json& saved);
  // Writes the state file now (no-op without one). Failures are printed to
  // standard error and otherwise ignored: the sandbox keeps serving.
  void Persist();

  std::vector<models::Gateway> ListGateways();
  // The gateways from `offset` on, at most `limit` of them: only those are
  // read (and moved on).
  ListSlice<models::Gateway> ListGateways(std::size_t offset, std::size_t limit);
  StateResult<models::Gateway> GetGateway(const std::string& id);
  StateResult<models::Gateway> CreateGateway(const models::PostGatewaysBody& body);
  StateResult<models::Gateway> UpdateGateway(const std::string& id, const models::PatchGatewaysIDBody& body);
  StateResult<void> DeleteGateway(const std::string& id);

  StateResult<std::vector<models::VirtualConnection>> ListConnections(const std::string& gateway_id);
  StateResult<models::VirtualConnection> GetConnection(const std::string& gateway_id, const std::string& id);
  StateResult<models::VirtualConnection> CreateConnection(
      const std::string& gateway_id, const models::PostGatewaysGatewayIDVirtualConnectionsBody& body);
  StateResult<models::VirtualConnection> UpdateConnection(
      const std::string& gateway_id, const std::string& id,
      const models::PatchGatewaysGatewayIDVirtualConnectionsIDBody& body);
  StateResult<void> DeleteConnection(const std::string& gateway_id, const std::string& id);

  StateResult<std::string> Loa(const std::string& gateway_id);
  StateResult<std::string> CompletionNotice(const std::string& gateway_id);
  StateResult<void> UploadCompletionNotice(const std::string& gateway_id, const std::string& document);

 private:
  GatewayEntry* Find(const std::string& id);
  models::VirtualConnection* FindConnection(const std::string& gateway_id, const std::string& id);
  // A read moves pending work on by one step, as the provisioning back end
  // would: at once without a lifecycle delay, otherwise once the resource has
  // spent the delay in its present state (so it seems to move by itself).
  bool Advance(models::Gateway& gateway);
  bool Advance(models::VirtualConnection& connection);
  bool Due(const std::string& id) const;
  void Touch(const std::string& id);
  void PersistLocked();

  std::string state_file_;
  const TokenIssuer* tokens_;
  std::string region_;
  std::chrono::seconds lifecycle_delay_;
  std::mutex mutex_;
  // When each gateway and connection last changed state, by id; a restored
  // resource counts from the start of the sandbox.
  std::map<std::string, std::chrono::steady_clock::time_point> changed_at_;
  std::vector<GatewayEntry> gateways_;
  std::map<std::string, std::vector<models::VirtualConnection>> connections_;  // by gateway id
};

}  // namespace qn::tools::sandbox
