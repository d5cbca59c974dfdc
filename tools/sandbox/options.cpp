/*
 * Turns the command line into SandboxOptions, stopping at the first argument it cannot accept. The
 * environment is read before the arguments, so an option on the command line wins over its
 * variable. Options that take a value fetch it through two small lambdas that share the loop's
 * index, and faults go through the same parser as the control API. The result is either a complete
 * set of options or an error that names the offending option.
 */
#include "sandbox/options.h"

#include <charconv>

namespace qn::tools::sandbox {

// The defaults and option names here are plain text, repeated from SandboxOptions and the parser
// below; a change to one needs the same change in the other.
const char* const kSandboxUsage =
    "Usage: qn-sandbox [options]\n"
    "\n"
    "A local stand-in of the Quillon service and the identity services on 127.0.0.1.\n"
    "\n"
    "Options:\n"
    "  --port N               listen on port N (default: a free port, printed on start)\n"
    "  --state-dir DIR        folder for the generated certificates and sandbox.json\n"
    "                         (default: a fresh temporary folder)\n"
    "  --state-file FILE      keep gateways, connections and tokens in FILE across restarts\n"
    "  --plain-http           serve plain HTTP instead of HTTPS\n"
    "  --token-lifetime SEC   lifetime of issued access tokens (default 3600)\n"
    "  --page-size N          page size when a list request names none (default 25)\n"
    "  --client-secret TEXT   secret the IAM client \"qr\" must present (default: any)\n"
    "                         (also read from QN_SANDBOX_CLIENT_SECRET)\n"
    "  --password TEXT        password users must log in with (default: any non-empty)\n"
    "                         (also read from QN_SANDBOX_PASSWORD)\n"
    "  --region NAME          region named in resource names (default us-east)\n"
    "  --lifecycle-delay SEC  a new gateway or connection moves on to its next state by\n"
    "                         itself after SEC seconds (default 0: at the next read)\n"
    "  --fault JSON           inject a fault, e.g. '{\"path\":\"/v1/gateways\",\"status\":500,\"count\":1}'\n"
    "                         (repeatable; also POST /_sandbox/faults while running)\n"
    "  --help                 show this help\n";

namespace {

// Accepts a whole decimal number and nothing around it: "80x" stops after 80 and fails the end
// check, while an empty text, a leading space or a plus sign fails in from_chars, as does a value
// too large for int.
bool ParseInt(const std::string& text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

sdk::Result<SandboxOptions> ParseSandboxOptions(const std::vector<std::string>& args) {
  SandboxOptions options;
  if (const char* secret = std::getenv("QN_SANDBOX_CLIENT_SECRET")) options.client_secret = secret;
  if (const char* password = std::getenv("QN_SANDBOX_PASSWORD")) options.password = password;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves the loop's index onto the value, so it must run just once per option. The next
    // argument is taken whatever it looks like: "--region --help" sets the region to "--help". The
    // reference arg still points at the option itself, which keeps the error messages right.
    auto value = [&]() -> sdk::Result<std::string> {
      if (i + 1 >= args.size()) return sdk::Fail("option " + arg + " needs a value");
      return args[++i];
    };
    // Both bounds are included, and n is compared with them only after the text has parsed.
    auto number = [&](int min, int max) -> sdk::Result<int> {
      auto text = value();
      if (!text) return sdk::Fail(text.error());
      int n = 0;
      if (!ParseInt(*text, n) || n < min || n > max) {
        return sdk::Fail("option " + arg + " needs a number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + *text + "'");
      }
      return n;
    };
    // Parsing goes on after --help, so a bad option later on the line still makes the whole call
    // fail and the caller gets the error instead.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--plain-http") {
      options.plain_http = true;
    } else if (arg == "--port") {
      auto n = number(0, 65535);
      if (!n) return sdk::Fail(n.error());
      options.port = *n;
    } else if (arg == "--token-lifetime") {
      // The upper bound is a year of seconds, 31,536,000, which fits an int.
      auto n = number(1, 365 * 86400);
      if (!n) return sdk::Fail(n.error());
      options.token_lifetime = std::chrono::seconds(*n);
    } else if (arg == "--page-size") {
      auto n = number(1, 100);
      if (!n) return sdk::Fail(n.error());
      options.page_size = *n;
    } else if (arg == "--lifecycle-delay") {
      auto n = number(0, 86400);
      if (!n) return sdk::Fail(n.error());
      options.lifecycle_delay = std::chrono::seconds(*n);
    } else if (arg == "--state-dir" || arg == "--state-file" || arg == "--client-secret" || arg == "--password" ||
               arg == "--region" || arg == "--fault") {
      // Fetched once for the whole group, since a second call would swallow the following
      // argument.
      auto text = value();
      if (!text) return sdk::Fail(text.error());
      if (arg == "--state-dir") options.state_dir = *text;
      if (arg == "--state-file") options.state_file = *text;
      if (arg == "--client-secret") options.client_secret = *text;
      if (arg == "--password") options.password = *text;
      if (arg == "--region") options.region = *text;
      if (arg == "--fault") {
        std::string error;
        // With exceptions turned off, broken JSON parses to a discarded value, which is not an
        // object; ParseFaultRule then reports it like any other rule of the wrong shape.
        auto rule = ParseFaultRule(nlohmann::json::parse(*text, nullptr, false), &error);
        if (!rule) return sdk::Fail("option --fault: " + error);
        options.faults.push_back(*rule);
      }
    } else {
      return sdk::Fail("unknown option '" + arg + "'");
    }
  }
  return options;
}

}  // namespace qn::tools::sandbox
