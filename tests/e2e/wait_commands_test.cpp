// gateway-wait and virtual-connection-wait as a user runs them, against the
// sandbox: reaching the state, running out of time, the resource deleted
// while waiting, a state that cannot lead to the one waited for, and a
// failed read in between. Intervals are one second; nothing is timed.
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/pty.h"
#include "support/service_command_fixture.h"

namespace qn::testing {
namespace {

namespace models = client::models;

// Resources are created straight in the sandbox's state, then a wait command polls them over HTTP
// until it succeeds or gives up. Expected output is put together from the progress line, a line
// for each state seen, and the view that the matching show command prints afterwards. The request
// record tells how often the state was read. With the default options a new gateway or connection
// has already left its pending state at the first read; the derived fixture adds a delay so that a
// wait can see the change.
class WaitCommands : public ServiceCommandFixture {
 protected:
  explicit WaitCommands(SandboxFixture::Options options = {}) : ServiceCommandFixture(options) {}

  // Returns an empty ID when creation fails: a fatal assertion cannot be used in a function that
  // returns a value, so the failure is recorded and the test goes on.
  std::string NewGateway(const std::string& type = "DEDICATED") {
    models::PostGatewaysBody body;
    body.Name = "gw-" + std::to_string(++made_);
    body.Type = type;
    body.LocationName = "dal03";
    auto gateway = fixture_.sandbox().state().CreateGateway(body);
    EXPECT_TRUE(gateway);
    return gateway ? gateway->ID : "";
  }

  // Always classic, which needs no network ID. The name counter is shared with gateways, so a
  // first gateway gw-1 is followed by vc-2.
  std::string NewConnection(const std::string& gateway) {
    models::PostGatewaysGatewayIDVirtualConnectionsBody body;
    body.Name = "vc-" + std::to_string(++made_);
    body.Type = "classic";
    auto connection = fixture_.sandbox().state().CreateConnection(gateway, body);
    EXPECT_TRUE(connection);
    return connection ? connection->ID : "";
  }

  // What `args` shows on success minus its progress line: the detail view.
  std::string DetailView(const std::vector<std::string>& args) {
    // Runs the show command for real, so call it once the wait is over, when the resource is in
    // its final state. Cutting after the first newline drops the progress line, whose text differs
    // from that of the wait.
    auto shown = fixture_.Qn(args);
    EXPECT_EQ(shown.status, 0) << shown.out;
    return shown.out.substr(shown.out.find('\n') + 1);
  }

  size_t ReadsOf(const std::string& path) const {
    size_t reads = 0;
    // The comparison adds 1 or 0. The path has to match exactly, so reads of a gateway's
    // connections do not count as reads of the gateway.
    for (const auto& request : Requests()) reads += request.method == "GET" && request.path == path;
    return reads;
  }

  int made_ = 0;
};

class WaitCommandsWithLifecycle : public WaitCommands {
 protected:
  // One second equals the polling interval used in these tests, so a wait may or may not catch the
  // pending state.
  WaitCommandsWithLifecycle() : WaitCommands({.lifecycle_delay_seconds = 1}) {}
};

TEST_F(WaitCommandsWithLifecycle, GatewayWaitShowsEachStateUntilReached) {
  const std::string id = NewGateway();
  // The state is given in capitals to show that case does not matter. The progress line repeats it
  // as typed, while the State line shows the service's own spelling.
  auto run = fixture_.Qn({"gateway-wait", id, "--operational-status", "LOA_CREATED", "--interval", "1"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  const std::string progress = Progress("Waiting for Gateway " + id + " to reach the operational status LOA_CREATED");
  const std::string view = DetailView({"gateway", id});
  // The gateway moves on by itself after a second; how many reads saw it
  // pending depends on the machine, but each state is shown once.
  const std::string reached = "State: loa_created\n" + view;
  const std::string pending = progress + "State: create_pending\n" + reached;
  // Both outcomes are right: the first read already finds loa_created, or create_pending is
  // printed once before it, however many reads saw it.
  EXPECT_TRUE(run.out == progress + reached || run.out == pending) << run.out;

  // Reached at the first read: in JSON mode only the record, as `gateway` prints it.
  auto json = fixture_.Qn({"gww", id, "--operational-status", "loa_created", "--output", "json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out, fixture_.Qn({"gateway", id, "--output", "json"}).out);
  EXPECT_EQ(json.err, "");
}

TEST_F(WaitCommandsWithLifecycle, VirtualConnectionWaitSeesTheAttachment) {
  const std::string gateway = NewGateway("CONNECT");
  const std::string id = NewConnection(gateway);
  auto run = fixture_.Qn({"vcw", gateway, id, "--status", "attached", "--interval", "1", "--output", "json"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // Equality with the show command's output also proves that JSON mode prints no progress or State
  // lines, even when the wait had to poll.
  EXPECT_EQ(run.out, fixture_.Qn({"virtual-connection", gateway, id, "--output", "json"}).out);
  EXPECT_NE(run.out.find("\"status\": \"attached\""), std::string::npos) << run.out;
}

TEST_F(WaitCommands, GatewayWaitRunsOutOfTime) {
  const std::string id = NewGateway();  // stops at loa_created until its LOA is accepted
  auto run =
      fixture_.Qn({"gateway-wait", id, "--operational-status", "provisioned", "--interval", "1", "--timeout", "1"});
  EXPECT_EQ(run.status, 1);
  // The state is read more than once but printed once, because it did not change between the
  // reads.
  EXPECT_EQ(run.out, Progress("Waiting for Gateway " + id + " to reach the operational status provisioned") +
                         "State: loa_created\nFAILED\nGateway " + id +
                         " did not reach the operational status provisioned within 1 s; it is loa_created.\n\n");
  // A lower bound, since the exact number of reads depends on timing: one at the start and at
  // least one more before giving up.
  EXPECT_GE(ReadsOf("/v1/gateways/" + id), 2u) << "read again when the time ran out";
}

TEST_F(WaitCommands, GatewayDeletedWhileWaiting) {
  const std::string id = NewGateway();
  const std::string path = "/v1/gateways/" + id;
  ProcessResult run;
  // Qn returns only when the command has ended, so it needs a thread of its own while this one
  // deletes the gateway. The deletion waits for the first recorded read; earlier, the command
  // could find no gateway at all and never print a State line.
  std::thread waiting([&] {
    run =
        fixture_.Qn({"gateway-wait", id, "--operational-status", "provisioned", "--interval", "1", "--timeout", "120"});
  });
  while (ReadsOf(path) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fixture_.sandbox().state().DeleteGateway(id));
  // The thread writes run, so the result may be read only after the join.
  waiting.join();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(MaskTrace(run.out), Progress("Waiting for Gateway " + id + " to reach the operational status provisioned") +
                                    "State: loa_created\nFAILED\nGateway " + id + " no longer exists.\n" +
                                    MaskTrace(ServiceErrorText("GET", path)) + "\n\n");
}

TEST_F(WaitCommands, VirtualConnectionWaitEndsAtOnceWhenRejected) {
  const std::string gateway = NewGateway("CONNECT");
  const std::string id = NewConnection(gateway);
  models::PatchGatewaysGatewayIDVirtualConnectionsIDBody rejected;
  rejected.Status = "rejected";
  // Rejected directly in the state, so the wait meets a rejected connection at its very first
  // read.
  ASSERT_TRUE(fixture_.sandbox().state().UpdateConnection(gateway, id, rejected));
  fixture_.sandbox().ClearRequests();

  auto run = fixture_.Qn({"virtual-connection-wait", gateway, id, "--status", "Attached", "--interval", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(
      run.out,
      Progress("Waiting for Virtual Connection " + id + " of Gateway " + gateway + " to reach the status Attached") +
          "State: rejected\nFAILED\nVirtual Connection " + id + " is rejected; it will not become Attached.\n\n");
  // One read is enough to give up: no timeout was passed, and the command did not poll again.
  EXPECT_EQ(Requests().size(), 1u);

  // Waiting for another state, a rejected connection is only read again.
  auto other = fixture_.Qn({"vcw", gateway, id, "--status", "expired", "--interval", "1", "--timeout", "1"});
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.out.find("did not reach the status expired within 1 s; it is rejected."), std::string::npos)
      << other.out;
}

TEST_F(WaitCommands, AFailedReadIsNotedOnceAndTheWaitGoesOn) {
  const std::string gateway = NewGateway("CONNECT");
  const std::string id = NewConnection(gateway);
  const std::string path = "/v1/gateways/" + gateway + "/virtual_connections/" + id;
  // A body of several lines stays on the note's one line.
  AddFault({{"path", path}, {"status", 503}, {"body", "busy\r\ntry later"}, {"content_type", "text/plain"}});
  auto run = fixture_.Qn({"vcw", gateway, id, "--status", "attached", "--interval", "1"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // The line break in the body, a carriage return and a line feed, becomes one space: "busy\r\ntry
  // later" is shown as "busy try later".
  EXPECT_EQ(run.err,
            "Reading the state failed; the wait goes on: Error response from server. Status code: 503; "
            "description: busy try later.\n");
  // The failed read leaves no mark on the standard output, which is the same as that of a wait
  // without trouble.
  EXPECT_EQ(run.out, Progress("Waiting for Virtual Connection " + id + " of Gateway " + gateway +
                              " to reach the status attached") +
                         "State: attached\n" + DetailView({"virtual-connection", gateway, id}));
}

TEST_F(WaitCommands, CtrlCEndsTheWaitAtOnce) {
  const std::string id = NewGateway();
  // The strings own the bytes that envp and argv point into. Each list is complete before pointers
  // are taken, because adding a string could move the earlier ones.
  std::vector<std::string> env_text;
  for (const auto& [name, value] : fixture_.Env()) env_text.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& entry : env_text) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // With an interval of an hour, the command can end within the 30 seconds allowed below only if
  // the interrupt cuts its sleep short.
  std::vector<std::string> args = {BinPath("zefracloud"),  "qn",          "gateway-wait", id,
                                   "--operational-status", "provisioned", "--interval",   "3600"};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  PtyChild child([&] {
    ::execve(argv[0], argv.data(), envp.data());
    // Reached only if execve fails; 127 is the shell's status for a command that could not be
    // found.
    return 127;
  });
  // The first state on the terminal shows that the command is running and polling, so the key
  // press interrupts the wait and not the start of the program.
  ASSERT_TRUE(child.WaitForOutput("loa_created", 30000)) << child.TerminalOutput();
  // Byte 3 is Ctrl-C; the terminal turns it into SIGINT for the process in the foreground.
  child.Write("\x03");
  // 130 is 128 plus 2, the number of SIGINT, as shells report it.
  EXPECT_EQ(child.Wait(30000), 130) << child.TerminalOutput();
}

TEST_F(WaitCommands, UsageErrorsSendNothing) {
  // The gateway exists, so a refusal comes from checking the arguments and not from a missing
  // resource.
  const std::string gateway = NewGateway("CONNECT");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } const cases[] = {
      {{"gateway-wait", gateway}, "Options '--operational-status' are missing."},
      {{"gateway-wait", gateway, "--operational-status", "provisioned", "--timeout", "0"},
       "Flag '--timeout' must be at least 1: 0"},
      {{"gateway-wait", gateway, "--operational-status", "provisioned", "--interval", "1.5"},
       "Flag '--interval' must be a whole number: 1.5"},
      {{"virtual-connection-wait", gateway, "vc", "--status", "gone"},
       "Flag '--status' must be one of pending|attached|approval_pending|rejected|expired|deleting|"
       "detached_by_network_pending|detached_by_network: gone"},
      {{"virtual-connection-wait", gateway, "--status", "attached"},
       "GATEWAY_ID and VIRTUAL_CONNECTION_ID are required."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.message);
    auto run = fixture_.Qn(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Incorrect Usage: " + c.message + "\n"), std::string::npos) << run.err;
  }
  // No request in any case: limits, number format and state names are checked before the service
  // is contacted.
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace qn::testing
