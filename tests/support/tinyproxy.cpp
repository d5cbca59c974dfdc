/*
 * Writes a configuration, starts tinyproxy on it as a child process and returns from the
 * constructor once the port accepts connections. The log goes to a file in the caller's folder,
 * which has to outlive the object, and log() rereads that file on each call. The destructor kills
 * and reaps the child.
 */
#include "support/tinyproxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/https_server.h"
#include "support/process.h"

namespace qn::testing {
namespace {
// Tries one connection and closes it at once; a refused connection just means not listening yet.
bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

Tinyproxy::Tinyproxy(const std::string& folder) : log_path_(folder + "/tinyproxy.log"), port_(FreeLoopbackPort()) {
  std::string config = folder + "/tinyproxy.conf";
  WriteFile(config, "Port " + std::to_string(port_) +
                        "\nListen 127.0.0.1\nTimeout 30\nLogFile \"" + log_path_ +
                        "\"\nLogLevel Info\nMaxClients 10\nAllow 127.0.0.1\n");
  // The child execs in the foreground (-d), so pid_ is the proxy itself; status 127 means that the
  // exec failed.
  pid_ = ::fork();
  if (pid_ == 0) {
    ::execlp("tinyproxy", "tinyproxy", "-d", "-c", config.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid_ < 0) throw std::runtime_error("cannot start tinyproxy");
  // Up to 100 tries 50 ms apart, about 5 seconds, then a last check decides.
  for (int i = 0; i < 100 && !Accepts(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!Accepts(port_)) throw std::runtime_error("tinyproxy did not start (is it installed?)");
}

Tinyproxy::~Tinyproxy() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);  // at once: it would otherwise linger over open tunnels
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

std::string Tinyproxy::log() const { return ReadFile(log_path_); }

}  // namespace qn::testing
