// The gateway commands' own logic against a fake client, where running the
// built plugin against the sandbox would be slow or could not steer the
// service: a failure on a later page of the list, the delete prompt's answers.
#include <sstream>

#include <gtest/gtest.h>

#include "client/gateways/operations.h"
#include "client/operation/client.h"
#include "plugin/commands/gateways/gateway.h"
#include "plugin/quillon_cli_plugin.h"
#include "sdk/terminal/terminal_ui.h"
#include "support/fake_plugin_context.h"

namespace qn::plugin::commands::gateways {
namespace {

namespace gw = client::gateways;
namespace models = client::models;

// What the fake service answers, and what it was asked.
struct Service {
  std::vector<sdk::Result<gw::GetGatewaysOK>> pages;  // answered in turn
  std::vector<std::string> starts;                    // each list call's start token, "" for none
  std::vector<std::string> deleted;
};

class FakeClient : public client::operation::Client {
 public:
  explicit FakeClient(Service& service) : service_(service) {}

 protected:
  void Perform(client::operation::PendingCall& call) override {
    if (auto* list = call.As<gw::GetGatewaysOperation>()) {
      service_.starts.push_back(list->params.Start.value_or(""));
      if (service_.starts.size() > service_.pages.size()) return call.Fail(sdk::Error("no such page"));
      list->result = service_.pages[service_.starts.size() - 1];
    } else if (auto* remove = call.As<gw::DeleteGatewaysIDOperation>()) {
      service_.deleted.push_back(remove->params.ID);
      remove->result = gw::DeleteGatewaysIDNoContent{};
    } else {
      call.Fail(sdk::Error("not called by these tests"));
    }
  }

 private:
  Service& service_;
};

// A page of gateways named `names`, with a next link to `next` unless empty.
gw::GetGatewaysOK Page(std::vector<std::string> names, const std::string& next) {
  gw::GetGatewaysOK page;
  page.Payload.Items.emplace();
  for (auto& name : names) {
    models::Gateway gateway;
    gateway.ID = "id-" + name;
    gateway.Name = std::move(name);
    page.Payload.Items->push_back(std::move(gateway));
  }
  if (!next.empty()) page.Payload.Next = models::PageLink{.Href = "https://qn.example/v1/gateways?start=" + next};
  return page;
}

struct Outcome {
  bool failed;  // the command ended with an error (the plugin exits 1)
  std::string out, err;
};

class GatewayCommandLogic : public ::testing::Test {
 protected:
  GatewayCommandLogic() {
    context_.logged_in = true;
    context_.cloud_type = "public";
    context_.cli_name = "zefracloud";
  }

  // Runs `qn ARGS` with the gateway commands on the fake service and `input` as the person's answers.
  Outcome Run(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    sdk::terminal::TerminalUI ui(in, out, err);
    sdk::cli::App app = GetCliApp(context_, ui, [this] { return std::make_unique<FakeClient>(service_); });
    app.out = app.err = &out;
    args.insert(args.begin(), "qn");
    auto status = app.Run(args);
    return {!status || *status != 0, out.str(), err.str()};
  }

  testing::FakePluginContext context_;
  Service service_;
};

TEST_F(GatewayCommandLogic, ListFollowsNextLinksAndStopsAtTheFirstFailingPage) {
  // The third page is scripted although it must not be fetched: a command that carried on after
  // the error would succeed there and leave a third entry in starts.
  service_.pages = {Page({"a", "b"}, "t2"), sdk::Fail("connection reset by peer"), Page({"c"}, "")};
  Outcome outcome = Run({"gateways", "--output", "json"});
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(service_.starts, (std::vector<std::string>{"", "t2"}));  // no third request
  // Comparing the whole output also shows that gateways a and b, already received with the first
  // page, are not printed as a partial list.
  EXPECT_EQ(outcome.out, "FAILED\nconnection reset by peer\n\n");
  EXPECT_EQ(outcome.err, "FAILED\nFailed to List Gateways.\n\n");
}

TEST_F(GatewayCommandLogic, ListJoinsEveryPage) {
  // The middle page has no gateways but does have a next link. Reaching "c" proves that the link
  // decides whether to go on, not the number of gateways on the page.
  service_.pages = {Page({"a"}, "t2"), Page({}, "t3"), Page({"c"}, "")};
  Outcome outcome = Run({"gateways", "--output", "json"});
  EXPECT_FALSE(outcome.failed) << outcome.out << outcome.err;
  EXPECT_EQ(service_.starts, (std::vector<std::string>{"", "t2", "t3"}));
  EXPECT_NE(outcome.out.find("\"name\": \"a\""), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("\"name\": \"c\""), std::string::npos) << outcome.out;
}

TEST_F(GatewayCommandLogic, DeleteAsksFirstAndOnlyYesDeletes) {
  const std::string question = "This will delete Gateway gw-1 and cannot be undone. Continue [y/N] ?";
  enum Result { kDeleted, kAborted, kFailed };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    Result want;
  } const cases[] = {
      {"y", {"gateway-delete", "gw-1"}, "y\n", kDeleted},
      {"yes", {"gateway-delete", "gw-1"}, "yes\n", kDeleted},
      {"n", {"gateway-delete", "gw-1"}, "n\n", kAborted},
      {"an empty answer takes the default, no", {"gateway-delete", "gw-1"}, "\n", kAborted},
      {"another word is refused, not taken for no", {"gateway-delete", "gw-1"}, "maybe\n", kFailed},
      {"the input ends before an answer", {"gateway-delete", "gw-1"}, "", kFailed},
      {"-f asks nothing", {"gateway-delete", "gw-1", "-f"}, "", kDeleted},
  };
  for (const auto& c : cases) {
    // The service is shared by all cases of the loop, so without this the gw-1 deleted for "y"
    // would still be listed when "n" is checked.
    service_.deleted.clear();
    Outcome outcome = Run(c.args, c.input);
    const std::string& out = outcome.out;
    // Declining is not an error: after "n" or an empty line the command still ends with status 0.
    EXPECT_EQ(outcome.failed, c.want == kFailed) << c.name << ": " << out << outcome.err;
    EXPECT_EQ(service_.deleted, c.want == kDeleted ? std::vector<std::string>{"gw-1"} : std::vector<std::string>{})
        << c.name;
    // The argument count tells whether a prompt is due: two arguments must bring the question
    // first, while the third, -f, must suppress it.
    EXPECT_EQ(out.starts_with(question), c.args.size() == 2) << c.name << ": " << out;
    if (c.want == kDeleted) {
      EXPECT_TRUE(out.ends_with("OK\nGateway gw-1 is deleted.\n")) << c.name << ": " << out;
    }
    if (c.want == kAborted) {
      EXPECT_TRUE(out.ends_with("\nAborted.\n")) << c.name << ": " << out;
    }
  }
}

}  // namespace
}  // namespace qn::plugin::commands::gateways
