/*
 * Starts a sandbox inside the test process, with its state in a temporary home folder, and runs
 * the built executables against it as child processes. Env is the common base: Host and
 * QnCliOptions both start from it, and Login, InstallPlugin and Qn all go through Host. Client and
 * Control reach the same sandbox over HTTP, while AccessToken asks the sandbox object directly.
 */
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <stdexcept>

namespace qn::testing {

// config_dir_ is derived from home_, so home_ must stay declared before it. Since sandbox_ is
// declared last, it is destroyed before the folder holding its state is removed.
SandboxFixture::SandboxFixture(Options options) : config_dir_(home_ / "config") {
  tools::sandbox::SandboxOptions sandbox_options;
  sandbox_options.state_dir = home_ / "sandbox";
  sandbox_options.plain_http = options.plain_http;
  sandbox_options.token_lifetime = std::chrono::seconds(options.token_lifetime_seconds);
  sandbox_options.page_size = options.page_size;
  sandbox_options.password = options.password;
  sandbox_options.lifecycle_delay = std::chrono::seconds(options.lifecycle_delay_seconds);
  auto started = tools::sandbox::Sandbox::Start(sandbox_options);
  if (!started) throw std::runtime_error("sandbox: " + started.error().Text());
  sandbox_ = std::move(*started);
}

std::map<std::string, std::string> SandboxFixture::Env() const {
  std::map<std::string, std::string> env = {
      {"HOME", home_.path()},
      {"ZEFRACLOUD_CONFIG_HOME", config_dir_},
      {"ZEFRACLOUD_QN_API_ENDPOINT", sandbox_->ca_file().empty() ? sandbox_->url() : sandbox_->endpoint()},
      {"PATH", "/usr/bin:/bin"},
  };
  if (!sandbox_->ca_file().empty()) {
    // OpenSSL's default lookup reads the first variable, the curl tool the second.
    env["SSL_CERT_FILE"] = sandbox_->ca_file();
    env["CURL_CA_BUNDLE"] = sandbox_->ca_file();
  }
  return env;
}

ProcessResult SandboxFixture::Host(const std::vector<std::string>& args, const std::string& stdin_data) const {
  ProcessOptions options;
  options.env = Env();
  options.stdin_data = stdin_data;
  options.cwd = home_.path();
  return RunProcess(BinPath("zefracloud"), args, options);
}

void SandboxFixture::Login() const {
  auto result = Host({"login", "--sandbox", sandbox_->state_dir(), "-u", "developer@example.com"}, "secret\n");
  // ASSERT_EQ needs a void function and returns only from this one: the test is marked failed, but
  // the caller carries on.
  ASSERT_EQ(result.status, 0) << result.out << result.err;
}

ProcessResult SandboxFixture::InstallPlugin(const std::string& executable) const {
  return Host({"plugin", "install", executable});
}

ProcessResult SandboxFixture::Qn(const std::vector<std::string>& args, const std::string& stdin_data) const {
  // The namespace goes in front, so {"a", "b"} becomes `zefracloud qn a b`.
  std::vector<std::string> full{"qn"};
  full.insert(full.end(), args.begin(), args.end());
  return Host(full, stdin_data);
}

// Builds a new value on each call, so a caller's changes affect only its own run.
ProcessOptions SandboxFixture::QnCliOptions() const {
  ProcessOptions options;
  options.env = Env();
  options.env["ZEFRACLOUD_CLI"] = "zefracloud";
  options.env["ZEFRACLOUD_PLUGIN_NAMESPACE"] = "qn";
  options.cwd = home_.path();
  return options;
}

ProcessResult SandboxFixture::QnCli(const std::vector<std::string>& args, const std::string& stdin_data) const {
  ProcessOptions options = QnCliOptions();
  options.stdin_data = stdin_data;
  return RunProcess(BinPath("qn-cli"), args, options);
}

std::unique_ptr<httplib::Client> SandboxFixture::Client() const {
  auto client = std::make_unique<httplib::Client>(sandbox_->url());
  if (!sandbox_->ca_file().empty()) client->set_ca_cert_path(sandbox_->ca_file().c_str());
  client->set_read_timeout(10);
  return client;
}

int SandboxFixture::Control(const std::string& path, const std::string& json_body) const {
  auto reply = Client()->Post(path, json_body, "application/json");
  // Zero cannot be mistaken for an answer, as HTTP status codes have three digits.
  return reply ? reply->status : 0;
}

std::string SandboxFixture::AccessToken() {
  // Issued without a login request, for the same account that Login uses.
  return sandbox_->tokens().Issue(tools::sandbox::TokenKind::kIam, "developer@example.com").access_token;
}

}  // namespace qn::testing
