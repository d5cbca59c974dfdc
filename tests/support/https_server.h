// Real HTTP and HTTPS servers on 127.0.0.1 for tests, on a free port, run on
// a thread of their own from Start until destruction. A TestServer answers
// every request with the handler given to Serve before Start; the HTTP
// library stays in https_server.cpp. RawServer serves misbehaving peers: it
// hands each accepted connection to a script that writes what it likes and
// returns; HeadCapture is the raw server that records request heads.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/certificates.h"

namespace qn::testing {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A request as a TestServer received it.
struct ServedRequest {
  std::string method;
  std::string target;  // as sent: path and query
  std::string path;    // decoded, without the query
  HeaderList headers;  // sorted by name, case ignored
  std::string body;    // empty for a multipart body: see parts
  HeaderList parts;    // a multipart body's parts: field name and content
  int remote_port = 0;

  // The first value of a header (name in any case); empty without one.
  std::string Header(std::string_view name) const;
};

// What a TestServer answers.
struct ServedReply {
  int status = 200;
  HeaderList headers;
  std::string body;
  std::string content_type;  // with an empty body too: no content at all

  void Set(std::string content, std::string type) {
    body = std::move(content);
    content_type = std::move(type);
  }
};

class TestServer {
 public:
  using Handler = std::function<void(const ServedRequest&, ServedReply&)>;
  // An HTTPS server presenting `certificate`.
  static std::unique_ptr<TestServer> Https(const CertificateFiles& certificate);
  static std::unique_ptr<TestServer> Http();
  ~TestServer();

  // Answers every request, whatever its method and path, with `handler`
  // (which may run on several threads at once). Call before Start.
  void Serve(Handler handler);
  void Start();
  int port() const { return port_; }
  // "https://127.0.0.1:<port>" (or http://)
  std::string url() const;

 private:
  struct Impl;
  explicit TestServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  std::thread thread_;
};

class RawServer {
 public:
  // `script` runs for each accepted connection with its socket; the socket
  // is closed after the script returns. A script that waits should poll
  // stopping() so that destruction is quick.
  explicit RawServer(std::function<void(int socket, RawServer& self)> script);
  ~RawServer();
  int port() const { return port_; }
  std::string url(const std::string& scheme = "http") const;
  bool stopping() const { return stopping_; }

  // Reads the request head (up to the empty line) from `socket`.
  static std::string ReadHead(int socket);
  static void WriteAll(int socket, const std::string& bytes);

 private:
  std::function<void(int, RawServer&)> script_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};

// A raw server that records the head of every request and answers each
// with `reply`, written as it stands.
class HeadCapture {
 public:
  explicit HeadCapture(std::string reply);
  std::vector<std::string> heads() const;
  int port() const { return server_.port(); }
  std::string url() const { return server_.url(); }

 private:
  std::string reply_;
  mutable std::mutex mutex_;
  std::vector<std::string> heads_;
  RawServer server_;  // last: it stops before what it writes to goes
};

// A loopback port that was free a moment ago.
int FreeLoopbackPort();

}  // namespace qn::testing
