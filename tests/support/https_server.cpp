/*
 * Runs two kinds of loopback server. TestServer wraps cpp-httplib: each request is copied into a
 * ServedRequest, the handler fills a ServedReply, and that is copied into the library's response.
 * RawServer works on bare sockets: an acceptor thread gives each connection a worker thread that
 * runs the script, and HeadCapture is built on it. In both, the kernel picks the port and the
 * destructor joins the threads.
 */
#include "support/https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include <httplib.h>

namespace qn::testing {

// make_unique fills this aggregate by position, so the order of the members matters. `tls` only
// selects the scheme in url().
struct TestServer::Impl {
  std::unique_ptr<httplib::Server> server;
  bool tls = false;
};

namespace {

// httplib's own entries among the headers, not sent by the client.
bool IsSentHeader(const std::string& name) {
  return name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT";
}

ServedRequest Served(const httplib::Request& request) {
  // Filled by position in the member order of ServedRequest; headers and parts start empty and are
  // appended below, so repeated names are kept.
  ServedRequest served{request.method, request.target, request.path, {}, request.body, {}, request.remote_port};
  for (const auto& [name, value] : request.headers) {
    if (IsSentHeader(name)) served.headers.emplace_back(name, value);
  }
  for (const auto& [name, part] : request.files) served.parts.emplace_back(name, part.content);
  return served;
}

}  // namespace

std::string ServedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // The sizes are compared first because a string_view need not end in a null byte, and so that
    // "Host" does not match a longer name that starts with it.
    if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  }
  return "";
}

TestServer::TestServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<TestServer> TestServer::Https(const CertificateFiles& certificate) {
  auto server = std::make_unique<httplib::SSLServer>(certificate.cert.c_str(), certificate.key.c_str());
  if (!server->is_valid()) throw std::runtime_error("the HTTPS test server could not load its certificate");
  // The constructor is private, out of make_unique's reach, hence the plain new.
  return std::unique_ptr<TestServer>(new TestServer(std::make_unique<Impl>(std::move(server), true)));
}

std::unique_ptr<TestServer> TestServer::Http() {
  return std::unique_ptr<TestServer>(new TestServer(std::make_unique<Impl>(std::make_unique<httplib::Server>(), false)));
}

// Each of the five registrations stores its own copy of the handler, so state that must be shared
// between methods has to be captured by reference or pointer.
void TestServer::Serve(Handler handler) {
  auto serve = [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
    ServedReply reply;
    handler(Served(request), reply);
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (!reply.body.empty() || !reply.content_type.empty()) response.set_content(reply.body, reply.content_type);
  };
  auto& server = *impl_->server;
  server.Get(".*", serve);
  server.Post(".*", serve);
  server.Put(".*", serve);
  server.Patch(".*", serve);
  server.Delete(".*", serve);
}

void TestServer::Start() {
  auto& server = *impl_->server;
  // Idle kept-alive connections hold a server's threads; a short wait keeps stopping quick.
  server.set_keep_alive_timeout(1);
  // Head and body go out in separate writes; without TCP_NODELAY the body
  // waits for the client's delayed acknowledgement.
  server.set_tcp_nodelay(true);
  // Binding before the thread starts means port_ is set once Start returns, and a failure is
  // thrown to the caller.
  port_ = server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test server could not bind");
  thread_ = std::thread([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// The thread uses the server that impl_ owns, so it is joined before the members go. It is not
// joinable if Start was never called.
TestServer::~TestServer() {
  impl_->server->stop();
  if (thread_.joinable()) thread_.join();
}

std::string TestServer::url() const {
  return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

namespace {
// Leaves the port at 0 so that the kernel chooses one, then reads the choice back into `port`. The
// caller owns the returned descriptor.
int ListenOnLoopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot listen on the loopback interface");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}
}  // namespace

int FreeLoopbackPort() {
  int port = 0;
  ::close(ListenOnLoopback(port));
  return port;
}

RawServer::RawServer(std::function<void(int, RawServer&)> script) : script_(std::move(script)) {
  listener_ = ListenOnLoopback(port_);
  acceptor_ = std::thread([this] {
    while (!stopping_) {
      pollfd entry{listener_, POLLIN, 0};
      // The 50 ms limit lets the loop notice stopping_ even when no client connects.
      if (::poll(&entry, 1, 50) <= 0) continue;
      int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (socket < 0) continue;
      int one = 1;  // what a script writes goes out at once, however small
      ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      workers_.emplace_back([this, socket] {
        script_(socket, *this);
        ::close(socket);
      });
    }
  });
}

// The acceptor is joined first: it alone adds to workers_, so the vector can then be walked
// without a lock. A script that does not return holds up destruction here.
RawServer::~RawServer() {
  stopping_ = true;
  acceptor_.join();
  for (auto& worker : workers_) worker.join();
  ::close(listener_);
}

std::string RawServer::url(const std::string& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_);
}

// The result may run past the empty line into the body, since a read takes whatever has arrived.
// If the peer closes, or 10 seconds pass, the partial head is returned.
std::string RawServer::ReadHead(int socket) {
  std::string head;
  char buffer[4096];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd entry{socket, POLLIN, 0};
    if (::poll(&entry, 1, 100) <= 0) continue;
    ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    head.append(buffer, static_cast<size_t>(n));
  }
  return head;
}

void RawServer::WriteAll(int socket, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
    // would end the test process.
    ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

HeadCapture::HeadCapture(std::string reply)
    : reply_(std::move(reply)), server_([this](int socket, RawServer&) {
        // The head is recorded before the reply goes out, so a client that has its answer will
        // find its request in heads().
        std::string head = RawServer::ReadHead(socket);
        {
          std::lock_guard lock(mutex_);
          heads_.push_back(std::move(head));
        }
        RawServer::WriteAll(socket, reply_);
      }) {}

std::vector<std::string> HeadCapture::heads() const {
  std::lock_guard lock(mutex_);
  return heads_;
}

}  // namespace qn::testing
