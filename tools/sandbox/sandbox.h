// One running sandbox: an HTTPS (or plain HTTP) server on 127.0.0.1 that
// answers the Quillon service's operations under /v1, the identity services'
// token endpoints, and a small control API for tests under /_sandbox.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sandbox/fault_injector.h"
#include "sandbox/options.h"
#include "sandbox/service_state.h"
#include "sandbox/token_issuer.h"
#include "sdk/error.h"

// The HTTP server library stays out of this header: only the files that
// serve routes include it.
namespace httplib {
class Server;
}  // namespace httplib

namespace qn::tools::sandbox {

// What the routes share.
struct RouteContext {
  const SandboxOptions& options;
  ServiceState& state;
  TokenIssuer& tokens;
  FaultInjector& faults;
  std::string scheme;  // "https" or "http"
  int port = 0;
};

void RegisterServiceRoutes(httplib::Server& server, RouteContext& context);
void RegisterIdentityRoutes(httplib::Server& server, RouteContext& context);

// One part of a multipart form body.
struct RecordedFile {
  std::string filename;
  std::string content_type;
  std::string content;
};

// One request to the service's operations, as the sandbox received it.
struct RecordedRequest {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string> query;
  std::string body;                                 // empty for a multipart form: see files
  std::multimap<std::string, RecordedFile> files;  // the parts of a multipart form, by field name
};

class Sandbox {
 public:
  // Prepares the state folder and certificates, binds the port and starts
  // serving on a thread of its own.
  static sdk::Result<std::unique_ptr<Sandbox>> Start(SandboxOptions options);
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  int port() const { return port_; }
  std::string endpoint() const;  // "127.0.0.1:PORT", as the plugin's endpoint setting takes it
  std::string url() const;       // "https://127.0.0.1:PORT"
  const std::string& ca_file() const { return ca_file_; }  // empty with plain HTTP
  const std::string& state_dir() const { return options_.state_dir; }

  FaultInjector& faults() { return faults_; }
  // The requests to /v1 received so far, in order (tests check what was sent).
  std::vector<RecordedRequest> requests() const;
  void ClearRequests();
  TokenIssuer& tokens() { return *tokens_; }
  ServiceState& state() { return *state_; }

  // Stops serving and waits for the serving thread; safe to call twice.
  void Stop();

 private:
  explicit Sandbox(SandboxOptions options);
  sdk::Status Prepare();

  SandboxOptions options_;
  std::string ca_file_;
  int port_ = 0;
  FaultInjector faults_;
  mutable std::mutex requests_mutex_;
  std::vector<RecordedRequest> requests_;
  std::unique_ptr<TokenIssuer> tokens_;
  std::unique_ptr<ServiceState> state_;
  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<RouteContext> context_;
  std::thread thread_;
};

}  // namespace qn::tools::sandbox
