// Real HTTP and HTTPS servers on 127.0.0.1 for tests, on a free port, run on
// a thread of their own from Start until destruction. Handlers are added on
// server() before Start. RawServer serves misbehaving peers: it hands each
// accepted connection to a script that writes what it likes and returns.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "support/certificates.h"

namespace qn::testing {

class TestServer {
 public:
  // An HTTPS server presenting `certificate`.
  static std::unique_ptr<TestServer> Https(const CertificateFiles& certificate);
  static std::unique_ptr<TestServer> Http();
  ~TestServer();

  httplib::Server& server() { return *server_; }
  void Start();
  int port() const { return port_; }
  // "https://127.0.0.1:<port>" (or http://)
  std::string url() const;

 private:
  TestServer(std::unique_ptr<httplib::Server> server, bool tls) : server_(std::move(server)), tls_(tls) {}
  std::unique_ptr<httplib::Server> server_;
  bool tls_;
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

// A loopback port that was free a moment ago.
int FreeLoopbackPort();

}  // namespace qn::testing
