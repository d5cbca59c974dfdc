/*
 * Runs a TLS server whose handler takes one CONNECT per connection: handshake, request head,
 * verdict, then a byte relay to a loopback port. The constructor loads the certificate into a
 * shared SSL_CTX before it starts the server, because each connection makes its own SSL object
 * from that context. A malformed or refused request gets an error reply without a body; only an
 * accepted one reaches Relay.
 */
#include "support/tls_connect_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/ssl.h>

#include <stdexcept>

namespace qn::testing {
namespace {

std::string Base64(const std::string& bytes) {
  // Each 3 bytes, or a rest of 1 or 2, become 4 characters, and EVP_EncodeBlock adds a NUL that
  // needs the extra byte. 5 bytes make a buffer of 9, cut to 8 below.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// The head of a request read over TLS, up to its empty line.
std::string ReadTlsHead(SSL* ssl) {
  // Reading byte by byte leaves whatever follows the empty line inside the SSL object, where Relay
  // finds it.
  std::string head;
  char c = 0;
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384 && SSL_read(ssl, &c, 1) == 1) head += c;
  return head;
}

void WriteTls(SSL* ssl, const std::string& bytes) { SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())); }

int ConnectLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  ::close(fd);
  return -1;
}

// Moves bytes both ways until either side closes or the proxy stops.
void Relay(SSL* ssl, int client, int upstream, const RawServer& self) {
  char buffer[16384];
  while (!self.stopping()) {
    pollfd entries[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
    // Bytes already decrypted are invisible to poll, so waiting while some are pending could stall
    // the tunnel. The 50 ms limit lets an idle tunnel notice a stop.
    if (SSL_pending(ssl) == 0 && ::poll(entries, 2, 50) <= 0) continue;
    if (SSL_pending(ssl) > 0 || (entries[0].revents & (POLLIN | POLLHUP)) != 0) {
      int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) return;
      RawServer::WriteAll(upstream, std::string(buffer, static_cast<size_t>(n)));
    }
    if ((entries[1].revents & (POLLIN | POLLHUP)) != 0) {
      ssize_t n = ::recv(upstream, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      WriteTls(ssl, std::string(buffer, static_cast<size_t>(n)));
    }
  }
}

}  // namespace

TlsConnectProxy::TlsConnectProxy(const CertificateFiles& certificate, std::string credentials)
    : context_(SSL_CTX_new(TLS_server_method())), credentials_(std::move(credentials)) {
  auto* context = static_cast<SSL_CTX*>(context_);
  if (context == nullptr || SSL_CTX_use_certificate_chain_file(context, certificate.cert.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, certificate.key.c_str(), SSL_FILETYPE_PEM) != 1) {
    // The destructor does not run after a throw here, so the context is freed first.
    SSL_CTX_free(context);
    throw std::runtime_error("the TLS proxy could not load its certificate");
  }
  server_ = std::make_unique<RawServer>([this](int socket, RawServer& self) { Serve(socket, self); });
}

TlsConnectProxy::~TlsConnectProxy() {
  server_.reset();
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string TlsConnectProxy::url(const std::string& user_info) const {
  return "https://" + (user_info.empty() ? "" : user_info + "@") + "127.0.0.1:" + std::to_string(port());
}

void TlsConnectProxy::Serve(int socket, RawServer& self) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(ssl, socket);
  if (SSL_accept(ssl) == 1) {
    std::string head = ReadTlsHead(ssl);
    size_t colon = head.find(':'), space = head.find(' ', 8);
    bool allowed = credentials_.empty() ||
                   head.find("\r\nProxy-Authorization: Basic " + Base64(credentials_) + "\r\n") != std::string::npos;
    int upstream = -1;
    if (!head.starts_with("CONNECT ") || colon == std::string::npos || space == std::string::npos) {
      WriteTls(ssl, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
    } else if (!allowed) {
      WriteTls(ssl,
               "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
               "Content-Length: 0\r\n\r\n");
    } else if ((upstream = ConnectLoopback(std::stoi(head.substr(colon + 1, space - colon - 1)))) < 0) {
      WriteTls(ssl, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
    } else {
      // Counted before the reply, so a client that has seen the 200 finds its tunnel in the count.
      ++tunnels_;
      WriteTls(ssl, "HTTP/1.1 200 Connection established\r\n\r\n");
      Relay(ssl, socket, upstream, self);
      ::close(upstream);
    }
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
}

}  // namespace qn::testing
