/*
 * Builds one server and runs it on its own thread. Prepare works in a fixed order: folder, saved
 * state, certificates, port, token issuer and service state, then handlers and routes, and the
 * thread last, because later steps use what earlier ones made. A request outside the control API
 * first meets the fault check, which may answer it in place of its route; requests under /v1/ are
 * recorded before their reply leaves. Stop ends the server and joins the thread, and the
 * destructor relies on it.
 */
#include "sandbox/sandbox.h"

#include <stdlib.h>

#include <filesystem>

#include <httplib.h>

#include "common/atomic_file.h"
#include "common/certificates.h"
#include "common/random_ids.h"
#include "sandbox/service_error.h"

namespace qn::tools::sandbox {
namespace {

// Answers a request with an injected fault; false when the request goes on.
bool ApplyFault(FaultInjector& faults, TokenIssuer& tokens, const httplib::Request& req, httplib::Response& res) {
  // Taking the rule already counts it as used, even if the request then goes on to its route.
  auto rule = faults.Take(req.method, req.path);
  if (!rule) return false;
  // Comes before the returns below, so a rule with expire_tokens alone lets the request continue
  // and meet its route with the tokens already expired.
  if (rule->expire_tokens) tokens.ExpireAll();
  // Holds up the thread serving this request; the injector's lock was released when Take returned,
  // so other requests can still take their faults.
  if (rule->delay.count() > 0) std::this_thread::sleep_for(rule->delay);
  if (rule->drop) {
    if (rule->body.empty()) {
      // The status line goes out, then the connection closes mid-body.
      res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink&) { return false; });
      return true;
    }
    // The reply announces twice the body's length, sends the body and
    // closes: the client sees the body break off half-way.
    res.status = rule->status == 0 ? 200 : rule->status;
    // For a body of 10 bytes the reply announces 20: the first call writes 10 at offset 0, the
    // next comes with offset 10 and returns false, which ends the connection. The body is captured
    // by value because the provider runs after this function has returned and the rule is gone.
    res.set_content_provider(rule->body.size() * 2, rule->content_type,
                             [body = rule->body](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset >= body.size()) return false;
                               return sink.write(body.data() + offset, body.size() - offset);
                             });
    return true;
  }
  // Without a status the rule was a delay or a token expiry, both done by now, so the route
  // answers.
  if (rule->status == 0) return false;
  res.status = rule->status;
  for (const auto& [name, value] : rule->headers) res.set_header(name, value);
  res.set_content(rule->body, rule->content_type);
  return true;
}

// The handlers keep a reference to the context, which therefore has to outlive the serving;
// Sandbox owns it for that reason.
void RegisterControlRoutes(httplib::Server& server, RouteContext& context) {
  server.Post("/_sandbox/faults", [&](const httplib::Request& req, httplib::Response& res) {
    std::string error;
    // Parsing without exceptions makes malformed JSON arrive as a non-object, so it is answered
    // with 400 and not with the exception handler's 500.
    auto rule = ParseFaultRule(nlohmann::json::parse(req.body, nullptr, false), &error);
    if (!rule) return SendError(res, ServiceError{400, "invalid_fault", error, "", ""});
    context.faults.Add(*rule);
    res.status = 201;
  });
  server.Delete("/_sandbox/faults", [&](const httplib::Request&, httplib::Response& res) {
    context.faults.Clear();
    res.status = 204;
  });
  server.Post("/_sandbox/expire-tokens", [&](const httplib::Request&, httplib::Response& res) {
    context.tokens.ExpireAll();
    context.state.Persist();
    res.status = 204;
  });
}

sdk::Result<nlohmann::json> ReadSavedState(const std::string& path) {
  std::error_code ec;
  // No path or no file yet means a fresh start, expressed as an empty object so that Prepare finds
  // no account or tokens in it.
  if (path.empty() || !std::filesystem::exists(path, ec)) return nlohmann::json::object();
  auto text = ReadWholeFile(path);
  if (!text) return sdk::Fail(text.error());
  // Broken JSON yields a discarded value and fails the object check, so a damaged file stops the
  // start instead of being taken for an empty state.
  auto saved = nlohmann::json::parse(*text, nullptr, false);
  if (!saved.is_object()) return sdk::Fail("the state file " + path + " is not a JSON object");
  return saved;
}

}  // namespace

sdk::Result<std::unique_ptr<Sandbox>> Sandbox::Start(SandboxOptions options) {
  // The constructor is private, which rules out make_unique. If Prepare fails, the half-built
  // object is destroyed here, so Stop must cope with a missing server and a thread that was not
  // started.
  std::unique_ptr<Sandbox> sandbox(new Sandbox(std::move(options)));
  if (auto prepared = sandbox->Prepare(); !prepared) return sdk::Fail(prepared.error());
  return sandbox;
}

sdk::Status Sandbox::Prepare() {
  if (options_.state_dir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qn-sandbox-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so afterwards the pattern is the name of
    // the new folder.
    if (!mkdtemp(pattern.data())) return sdk::Fail("cannot create a temporary state folder");
    options_.state_dir = pattern;
  }
  std::error_code ec;
  std::filesystem::create_directories(options_.state_dir, ec);
  // The error code is what counts: for a folder that already exists the call returns false without
  // an error.
  if (ec) return sdk::Fail("cannot create the state folder " + options_.state_dir + ": " + ec.message());

  auto saved = ReadSavedState(options_.state_file);
  if (!saved) return sdk::Fail(saved.error());
  if (options_.plain_http) {
    server_ = std::make_unique<httplib::Server>();
  } else {
    auto files = EnsureServerCertificates(options_.state_dir + "/tls");
    if (!files) return sdk::Fail(files.error());
    ca_file_ = files->ca_cert;
    auto ssl = std::make_unique<httplib::SSLServer>(files->server_cert.c_str(), files->server_key.c_str());
    // The constructor cannot return an error, so an unusable certificate or key shows up only
    // here.
    if (!ssl->is_valid()) return sdk::Fail("cannot load the server certificate from " + files->server_cert);
    server_ = std::move(ssl);
  }
  // A reply goes out as its head and its body in separate writes; without
  // TCP_NODELAY the body waits for the client's delayed acknowledgement.
  server_->set_tcp_nodelay(true);
  // A client listing page after page keeps one connection (and one TLS
  // handshake), as a service's load balancer allows; the library's default
  // closes it after five requests.
  server_->set_keep_alive_max_count(1000);
  // The two bind calls report failure differently, one by a negative port and the other by false;
  // both end up as -1 for the single check below.
  if (options_.port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    port_ = server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) return sdk::Fail("cannot listen on 127.0.0.1:" + std::to_string(options_.port));

  // Tokens name their issuer, which is known once the port is.
  try {
    // The random account serves a first start; a saved one replaces it, so the account stays the
    // same across restarts. A saved account without its guid or name throws and ends in the catch
    // below.
    Account account{RandomHex(16), "Sandbox Account"};
    if (saved->contains("account")) {
      account = {(*saved)["account"].at("guid").get<std::string>(), (*saved)["account"].at("name").get<std::string>()};
    }
    // url() reads port_, so building the issuer before the bind would put port 0 into its name.
    tokens_ = std::make_unique<TokenIssuer>(account, options_.token_lifetime, url());
    if (saved->contains("tokens")) tokens_->Load((*saved)["tokens"]);
    // The state holds a plain pointer to the issuer. Members are destroyed in reverse order of
    // declaration, and tokens_ is declared before state_, so the issuer outlives it.
    state_ =
        std::make_unique<ServiceState>(options_.state_file, tokens_.get(), options_.region, options_.lifecycle_delay);
    if (auto restored = state_->Restore(*saved); !restored) {
      return sdk::Fail("the state file " + options_.state_file + " cannot be read: " + restored.error().Text());
    }
  } catch (const nlohmann::json::exception& e) {
    return sdk::Fail("the state file " + options_.state_file + " cannot be read: " + e.what());
  }
  for (const auto& rule : options_.faults) faults_.Add(rule);
  // Most of the context is references to this object's members; they stay valid because a Sandbox
  // lives on the heap and cannot be copied or moved.
  context_.reset(new RouteContext{options_, *state_, *tokens_, faults_, options_.plain_http ? "http" : "https", port_});

  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (req.path.starts_with("/_sandbox/")) return httplib::Server::HandlerResponse::Unhandled;
    return ApplyFault(faults_, *tokens_, req, res) ? httplib::Server::HandlerResponse::Handled
                                                   : httplib::Server::HandlerResponse::Unhandled;
  });
  // Runs once the request was answered and before the reply goes out, so a
  // client that has its reply finds the request recorded.
  server_->set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    if (!req.path.starts_with("/v1/")) return;
    RecordedRequest recorded{req.method, req.path, {}, req.body, {}};
    for (const auto& [name, value] : req.params) recorded.query.emplace(name, value);
    for (const auto& [name, part] : req.files) {
      recorded.files.emplace(name, RecordedFile{part.filename, part.content_type, part.content});
    }
    // The record is complete before the lock is taken, so it is held just for the append.
    std::lock_guard lock(requests_mutex_);
    requests_.push_back(std::move(recorded));
  });
  server_->set_error_handler([](const httplib::Request& req, httplib::Response& res) {
    // A route's own 404 keeps its body. An injected 404 without a body is filled in here as well,
    // as it looks the same as an unknown path.
    if (res.status == 404 && res.body.empty()) {
      SendError(res, ServiceError{404, "not_found", "No such resource: " + req.method + " " + req.path, "", ""});
    }
  });
  server_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    SendError(res, ServiceError{500, "internal_error", "The sandbox failed to answer this request", "", ""});
  });
  RegisterServiceRoutes(*server_, *context_);
  RegisterIdentityRoutes(*server_, *context_);
  RegisterControlRoutes(*server_, *context_);

  nlohmann::ordered_json info = {{"url", url()}, {"endpoint", endpoint()}, {"ca_file", ca_file_}};
  // The port is already bound and listening, so a client that finds this file can connect at once;
  // its connection waits until the thread below accepts it.
  if (auto written = WriteFileAtomically(options_.state_dir + "/sandbox.json", info.dump(2) + "\n", 0644); !written) {
    return sdk::Fail(written.error());
  }
  // Comes last, so handlers and routes are in place before the first request is served and no
  // failure can follow the start of the thread.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  return {};
}

Sandbox::Sandbox(SandboxOptions options) : options_(std::move(options)) {}

Sandbox::~Sandbox() { Stop(); }

std::vector<RecordedRequest> Sandbox::requests() const {
  // Returns a copy made under the lock, so a caller can go through it while further requests are
  // being recorded.
  std::lock_guard lock(requests_mutex_);
  return requests_;
}

void Sandbox::ClearRequests() {
  std::lock_guard lock(requests_mutex_);
  requests_.clear();
}

void Sandbox::Stop() {
  // The stop has to precede the join, which would otherwise wait on a server still listening.
  // After the first call the thread is no longer joinable, so a second call, such as the
  // destructor's, skips the join.
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

// Holds a usable port only after Prepare has bound one; until then port_ is 0.
std::string Sandbox::endpoint() const { return "127.0.0.1:" + std::to_string(port_); }

std::string Sandbox::url() const { return (options_.plain_http ? "http://" : "https://") + endpoint(); }

}  // namespace qn::tools::sandbox
