// The one client of every endpoint operation. A command calls an operation
// by its table and gets the operation's success record, or the error whose
// text the user finally sees:
//
//   auto reply = client.Call<gateways::GetGatewaysIDOperation>(&params);
//
// Every call passes through one virtual step, Perform. The service client
// performs it by sending the request through its API client; a fake in a
// test answers it from the operation's own records:
//
//   void Perform(operation::PendingCall& call) override {
//     if (auto* list = call.As<gateways::GetGatewaysOperation>()) list->result = page;
//     else call.Fail(sdk::Error("not expected"));
//   }
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "client/api_client/api_client.h"
#include "client/operation/send.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"
#include "sdk/plugin/plugin_context.h"

namespace qn::client::operation {

template <class Operation>
class OperationCall;

// One call on its way through a Client: the operation's parameter record
// and, once performed, its result.
class PendingCall {
 public:
  virtual ~PendingCall() = default;

  // This call as a call of `Operation`; null when it calls another one.
  template <class Operation>
  OperationCall<Operation>* As() {
    return dynamic_cast<OperationCall<Operation>*>(this);
  }

  // Sends the request through `api` and keeps what came of it.
  virtual void SendThrough(api_client::APIClient& api) = 0;
  // Ends the call with `error` as its result.
  virtual void Fail(sdk::Error error) = 0;
};

template <class Operation>
class OperationCall final : public PendingCall {
 public:
  using Params = typename Operation::Params;
  using Success = typename Operation::Success;

  explicit OperationCall(const Params& call_params) : params(call_params) {}

  void SendThrough(api_client::APIClient& api) override { result = Send<Operation>(api, &params); }
  void Fail(sdk::Error error) override { result = std::unexpected(std::move(error)); }

  const Params& params;
  sdk::Result<Success> result = sdk::Fail("the call was not performed");
};

class Client {
 public:
  virtual ~Client() = default;

  // A null parameter record fails with "parameter cannot be nil".
  template <class Operation>
  sdk::Result<typename Operation::Success> Call(const typename Operation::Params* params) {
    if (params == nullptr) return sdk::Fail(std::string(kParameterCannotBeNil));
    OperationCall<Operation> call(*params);
    Perform(call);
    return std::move(call.result);
  }

 protected:
  virtual void Perform(PendingCall& call) = 0;
};

// The client of the service at `base_url`. One API client (and so one
// connection) serves every call the client makes.
class ServiceClient final : public Client {
 public:
  ServiceClient(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport,
                std::string base_url);

 protected:
  void Perform(PendingCall& call) override;

 private:
  api_client::APIClient api_;
};

}  // namespace qn::client::operation
