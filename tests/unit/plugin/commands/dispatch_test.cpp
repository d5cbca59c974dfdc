// The run of a command line inside the process, with a context of the test's
// choosing: the checks before every action, the help command, and how the
// wrapper turns usage errors and exceptions into exit statuses.
#include <sstream>

#include <gtest/gtest.h>

#include "client/operation/client.h"
#include "plugin/commands/action_wrapper.h"
#include "plugin/errors/invalid_usage_error.h"
#include "plugin/metadata/catalogue.h"
#include "plugin/quillon_cli_plugin.h"
#include "sdk/cli/flag_parser.h"
#include "sdk/terminal/terminal_ui.h"
#include "support/fake_plugin_context.h"

namespace qn::plugin {
namespace {

// Captures what the process writes to standard error, where the application
// writes exit messages. str() ends the capture and is called once.
class CaptureStderr {
 public:
  CaptureStderr() { ::testing::internal::CaptureStderr(); }
  std::string str() { return ::testing::internal::GetCapturedStderr(); }
};

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class Dispatch : public ::testing::Test {
 protected:
  Dispatch() {
    context_.logged_in = true;
    context_.cloud_type = "public";
    context_.cli_name = "zefracloud";
  }

  Outcome Run(std::vector<std::string> args) {
    std::istringstream in;
    std::ostringstream out, ui_err;
    CaptureStderr err;
    QuillonCliPlugin plugin(std::make_unique<sdk::terminal::TerminalUI>(in, out, ui_err));
    int status = plugin.Run(context_, args);
    return {status, out.str(), ui_err.str() + err.str()};
  }

  testing::FakePluginContext context_;
};

TEST_F(Dispatch, PreChecks) {
  context_.cloud_type = "dedicated";
  Outcome outcome = Run({"gateways"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "FAILED\nThe operation is only supported in Zefra public cloud.\n\n");
  EXPECT_EQ(outcome.err, "");

  context_.logged_in = false;
  outcome = Run({"help"});  // help is wrapped as well
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "FAILED\nNot logged in. Use 'zefracloud login' to log in.\n\n");

  outcome = Run({"gateways", "-h"});  // the help switch runs no check
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out.substr(0, 36), "NAME:\n    gateways, gws - List all G");
}

TEST_F(Dispatch, HelpCommand) {
  Outcome outcome = Run({"help", "gwd"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "NAME:\n    gateway-delete, gwd - Delete a Gateway\n\nUSAGE:\n    zefracloud qn gateway-delete GATEWAY_ID\n\n"
            "OPTIONS:\n   --force, -f  Force the operation without confirmation\n\n");

  outcome = Run({"help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out.substr(0, 32), "NAME:\n   zefracloud qn - Manage ");

  struct {
    std::vector<std::string> args;
    std::string message;
  } const rejected[] = {
      {{"help", "gateways", "extra"}, "'gateways extra' is not a registered command. See 'zefracloud help'.\n"},
      {{"help", "nope"}, "'nope' is not a registered command. See 'zefracloud help'.\n"},
      {{"help", "[x]"}, "'x' is not a registered command. See 'zefracloud help'.\n"},
  };
  for (const auto& c : rejected) {
    outcome = Run(c.args);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, c.message);
  }
}

// A client that answers no call, as a service that cannot be reached.
class UnreachableService : public client::operation::Client {
 public:
  explicit UnreachableService(int& calls) : calls_(calls) {}

 protected:
  void Perform(client::operation::PendingCall& call) override {
    ++calls_;
    call.Fail(sdk::Error("connection refused"));
  }

 private:
  int& calls_;
};

// Every command of the catalogue runs its own action. Without arguments,
// "help" shows the overview, a command whose usage names no positional
// argument ("gateways") asks the service, and every other command stops with
// the usage error of its missing arguments.
TEST_F(Dispatch, EveryCatalogueCommandRunsItsAction) {
  for (const auto& listed : metadata::GetCLICommands()) {
    std::istringstream in;
    std::ostringstream out, err;
    sdk::terminal::TerminalUI ui(in, out, err);
    int calls = 0;
    sdk::cli::App app = GetCliApp(context_, ui, [&calls] { return std::make_unique<UnreachableService>(calls); });
    app.out = app.err = &out;
    auto ran = app.Run({"qn", listed.Name});
    const int status = ran ? *ran : ReportFailure(ran.error(), ui);
    const std::string& name = listed.Name;
    const std::string arguments = listed.Usage.substr(listed.Usage.find(" qn " + name) + 4 + name.size());
    const bool takes_arguments = !arguments.empty() && !arguments.starts_with(" [");
    const int want = name == "help" ? 0 : takes_arguments ? 2 : 1;
    EXPECT_EQ(status, want) << name << ": " << out.str() << err.str();
    EXPECT_EQ(calls, want == 1 ? 1 : 0) << name;
    if (want == 2) {
      EXPECT_TRUE(err.str().starts_with("FAILED\nIncorrect Usage")) << name << ": " << err.str();
      EXPECT_NE(out.str().find("USAGE:\n    ${COMMAND_NAME} qn " + name + " "), std::string::npos) << name << ": " << out.str();
    }
  }
}

// An error that ends the run without an exit status of its own is a failure:
// a flag error is a usage error (2), anything else a plain failure (1). The
// user sees "FAILED" either way; the text stays in the trace.
TEST(ReportFailure, FlagErrorsExit2OtherErrorsExit1) {
  struct {
    sdk::Error error;
    int status;
  } const cases[] = {
      {sdk::cli::FlagError("flag provided but not defined: -bogus"), 2},
      {sdk::Error("open /nowhere/loa_cfa.pdf: No such file or directory"), 1},
  };
  for (const auto& c : cases) {
    std::istringstream in;
    std::ostringstream out, err;
    sdk::terminal::TerminalUI ui(in, out, err);
    EXPECT_EQ(ReportFailure(c.error, ui), c.status) << c.error.Text();
    EXPECT_EQ(out.str(), "FAILED\n");
    EXPECT_EQ(err.str(), "");
  }
}

// An application with one wrapped command whose action the test supplies.
Outcome RunWrapped(sdk::cli::Action action, testing::FakePluginContext& context) {
  std::istringstream in;
  std::ostringstream out, err;
  sdk::terminal::TerminalUI ui(in, out, err);
  sdk::cli::App app;
  app.Name = "qn";
  app.out = &out;
  app.err = &err;
  app.Commands.push_back({.Name = "gateway-update", .Description = "Update", .Usage = "qn gateway-update ID", .Flags = {{"name", "Name"}}});
  app.Commands[0].Action = commands::ActionWrapper(std::move(action), context, ui);
  auto status = app.Run({"qn", "gateway-update", "x"});
  return {status.value_or(-1), out.str(), err.str()};
}

TEST(ActionWrapper, UsageErrorShowsHelpAndExits2) {
  testing::FakePluginContext context;
  context.logged_in = true;
  context.cloud_type = "public";
  Outcome outcome = RunWrapped(
      [](sdk::cli::Invocation&) -> sdk::Status {
        return sdk::Fail(errors::InvalidUsageError("Flag '--name' is required."));
      },
      context);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, "FAILED\nIncorrect Usage: Flag '--name' is required.\n\n");
  EXPECT_EQ(outcome.out,
            "NAME:\n    gateway-update - Update\n\nUSAGE:\n    qn gateway-update ID\n\nOPTIONS:\n   --name value  Name\n\n");

  outcome = RunWrapped([](sdk::cli::Invocation&) -> sdk::Status { return sdk::Fail(errors::InvalidUsageError()); },
                       context);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, "FAILED\nIncorrect Usage.\n\n");
}

TEST(ActionWrapper, ExceptionBecomesExit1WithItsMessage) {
  testing::FakePluginContext context;
  context.logged_in = true;
  context.cloud_type = "public";
  Outcome outcome = RunWrapped(
      [](sdk::cli::Invocation&) -> sdk::Status { throw std::runtime_error("index out of range"); }, context);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "index out of range\n");
}

TEST(ActionWrapper, ActionSeesItsFlagsAndArguments) {
  testing::FakePluginContext context;
  context.logged_in = true;
  context.cloud_type = "public";
  bool ran = false;
  RunWrapped(
      [&](sdk::cli::Invocation& invocation) -> sdk::Status {
        ran = true;
        EXPECT_EQ(invocation.Args(), std::vector<std::string>{"x"});
        EXPECT_FALSE(invocation.IsSet("name"));
        return {};
      },
      context);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace qn::plugin
