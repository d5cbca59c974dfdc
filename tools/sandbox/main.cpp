// qn-sandbox: a local stand-in of the Quillon service and the identity
// services, for demonstrations and end-to-end tests. Runs until SIGINT or
// SIGTERM.
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sandbox/sandbox.h"

int main(int argc, char** argv) {
  using namespace qn::tools::sandbox;
  auto options = ParseSandboxOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::fprintf(stderr, "qn-sandbox: %s\n\n%s", options.error().Text().c_str(), kSandboxUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(kSandboxUsage, stdout);
    return 0;
  }
  // Signals are taken by this thread alone; the server's threads inherit the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  auto sandbox = Sandbox::Start(std::move(*options));
  if (!sandbox) {
    std::fprintf(stderr, "qn-sandbox: %s\n", sandbox.error().Text().c_str());
    return 1;
  }
  Sandbox& s = **sandbox;
  std::printf("qn-sandbox listening on %s\n", s.url().c_str());
  std::printf("endpoint: %s\n", s.endpoint().c_str());
  if (!s.ca_file().empty()) std::printf("CA certificate: %s\n", s.ca_file().c_str());
  std::printf("state folder: %s\n", s.state_dir().c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&signals, &received);
  s.Stop();
  std::printf("qn-sandbox stopped\n");
  return 0;
}
