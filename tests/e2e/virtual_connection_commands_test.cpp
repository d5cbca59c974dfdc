// The virtual connection commands as a user runs them: `zefracloud qn ...`
// started by the host stand-in against the sandbox, with the sandbox's
// record of what it received.
#include <regex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/service_command_fixture.h"

namespace qn::testing {
namespace {

using nlohmann::json;
namespace models = client::models;

// Each test starts the command through fixture_.Qn and compares its exit status and output with
// the request record of the sandbox. The gateway and the seeded connections are put straight into
// the sandbox's state, so the requests counted are those of the command and of ServiceErrorText.
// Expected tables are built from the same models the sandbox returns, because the IDs are known
// only at run time. Where earlier traffic would confuse the count, a test clears the record after
// seeding and before the run it examines.
class VirtualConnectionCommands : public ServiceCommandFixture {
 protected:
  explicit VirtualConnectionCommands(SandboxFixture::Options options = {}) : ServiceCommandFixture(options) {}

  // The base class has to set up first, since the sandbox is used right after it. A fatal failure
  // here keeps the test body from running, so a test can rely on gateway_ naming an existing
  // gateway.
  void SetUp() override {
    ServiceCommandFixture::SetUp();
    models::PostGatewaysBody body;
    body.Name = "gw1";
    body.Type = "CONNECT";
    auto gateway = fixture_.sandbox().state().CreateGateway(body);
    ASSERT_TRUE(gateway);
    gateway_ = gateway->ID;
  }

  // Seeds connections vc1..vcN (odd ones classic, even ones vpc) and moves
  // them past their first lifecycle step, so that reading them again changes nothing.
  std::vector<models::VirtualConnection> Seed(int count) {
    // Callers depend on creation order in the returned list: Seed(2).back() has to be vc2, the vpc
    // one.
    auto& state = fixture_.sandbox().state();
    for (int i = 1; i <= count; ++i) {
      models::PostGatewaysGatewayIDVirtualConnectionsBody body;
      body.Name = "vc" + std::to_string(i);
      body.Type = i % 2 ? "classic" : "vpc";
      // Only vpc connections carry a network: vc1 has none, vc2 has crn:v1:vpc:net-2. The list
      // test relies on this when it checks that a classic connection has no network_id.
      if (i % 2 == 0) body.NetworkID = "crn:v1:vpc:net-" + std::to_string(i);
      EXPECT_TRUE(state.CreateConnection(gateway_, body));
    }
    // This read is the one that moves the new connections on from pending, so the copies returned
    // show the status that the command will see later. Without it, an expected table could differ
    // from the printed one.
    return state.ListConnections(gateway_).value();
  }

  // Builds the expected list output. The cells of a row have to keep the order of the header row,
  // and an absent network stays as an empty cell so that the columns still line up.
  static std::string ListTable(const std::vector<models::VirtualConnection>& connections) {
    std::vector<std::vector<std::string>> rows{
        {"Virtual Connection ID", "Name", "Type", "Status", "NetworkID", "Network Account"}};
    for (const auto& c : connections) rows.push_back({c.ID, c.Name, c.Type, c.Status, c.NetworkID, c.NetworkAccount});
    return Table(rows);
  }

  // Without an id this is the collection's path, used for list and create; with "x" it ends in
  // /virtual_connections/x, used for show, update and delete. The query is not part of it, because
  // the sandbox records that separately.
  std::string ConnectionPath(const std::string& id = "") const {
    return "/v1/gateways/" + gateway_ + "/virtual_connections" + (id.empty() ? "" : "/" + id);
  }

  std::string gateway_;
};

class VirtualConnectionCommandsPagedByTwo : public VirtualConnectionCommands {
 protected:
  // A page size of two makes five connections span three pages, of 2, 2 and 1.
  VirtualConnectionCommandsPagedByTwo() : VirtualConnectionCommands({.page_size = 2}) {}
};

TEST_F(VirtualConnectionCommandsPagedByTwo, ListReadsEveryPageIntoOneTable) {
  auto connections = Seed(5);
  fixture_.sandbox().ClearRequests();
  auto run = fixture_.Qn({"virtual-connections", gateway_});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, Progress("Listing Virtual Connections for GatewayID:" + gateway_) + ListTable(connections));
  EXPECT_EQ(run.err, "");

  std::vector<std::string> starts;
  // Only the first run is in the record at this point; the runs with other output formats come
  // after the loop, so their reads do not add to the starts.
  for (const auto& request : Requests()) {
    EXPECT_EQ(request.method + " " + request.path, "GET " + ConnectionPath());
    EXPECT_EQ(request.query.count("limit"), 0u) << "the service chooses the page size";
    EXPECT_EQ(request.query.find("version")->second, "2019-12-18");
    // A dash stands for a request without a start, which is how the first page is asked for.
    starts.push_back(request.query.count("start") ? request.query.find("start")->second : "-");
  }
  // With five connections, the pages begin at the beginning, at 2 and at 4. The last page is short
  // and ends the reading, so a fourth request would fail the test.
  EXPECT_EQ(starts, (std::vector<std::string>{"-", "2", "4"}));

  // The short name and an explicit table format have to give the same bytes as the default. This
  // works because Seed has already moved the connections on, so a second read shows the same
  // statuses.
  EXPECT_EQ(fixture_.Qn({"vcs", gateway_, "--output", "table"}).out, run.out);

  auto as_json = fixture_.Qn({"vcs", gateway_, "--output", "Json"});
  EXPECT_EQ(as_json.status, 0);
  // JSON output is a bare array: no progress line before it, an indent of four spaces, and no
  // newline after the closing bracket.
  ASSERT_TRUE(as_json.out.starts_with("[\n    {\n        \"created_at\": \"")) << as_json.out;
  ASSERT_TRUE(as_json.out.ends_with("\n    }\n]")) << as_json.out;
  json listed = json::parse(as_json.out);
  // Fatal, because the loop below indexes the array by the number of seeded connections.
  ASSERT_EQ(listed.size(), 5u);
  for (size_t i = 0; i < connections.size(); ++i) EXPECT_EQ(listed[i]["id"], connections[i].ID);
  EXPECT_FALSE(listed[0].contains("network_id")) << "a classic connection has no network";
}

TEST_F(VirtualConnectionCommands, AnEmptyListSaysSo) {
  auto table = fixture_.Qn({"virtual-connections", gateway_});
  EXPECT_EQ(table.status, 0);
  EXPECT_EQ(table.out,
            Progress("Listing Virtual Connections for GatewayID:" + gateway_) +
                "No gateway virual connections were found.\n");
  // In JSON mode an empty list stays parseable: just the brackets, without the progress line or
  // the sentence.
  auto as_json = fixture_.Qn({"virtual-connections", gateway_, "--output", "json"});
  EXPECT_EQ(as_json.status, 0);
  EXPECT_EQ(as_json.out, "[]");
}

TEST_F(VirtualConnectionCommands, ServiceErrorsAreShownAsTheServiceWroteThem) {
  Seed(1);
  // The expected text comes from sending the same request to the service directly. That is a
  // separate request from the command's own, so both texts go through MaskTrace before they are
  // compared.
  std::string no_gateway = ServiceErrorText("GET", "/v1/gateways/nowhere/virtual_connections?version=2019-12-18");
  ASSERT_TRUE(no_gateway.starts_with("Error code: ")) << no_gateway;
  auto list = fixture_.Qn({"virtual-connections", "nowhere"});
  EXPECT_EQ(list.status, 1);
  EXPECT_EQ(MaskTrace(list.out),
            Progress("Listing Virtual Connections for GatewayID:nowhere") + "FAILED\n" + MaskTrace(no_gateway) + "\n\n");
  // The list command adds a failure of its own on the error output, while showing a single
  // connection leaves the error output empty and reports only on the standard output.
  EXPECT_EQ(list.err, "FAILED\nFailed to list virtual connections for the gateway.\n\n");

  std::string no_connection = ServiceErrorText("GET", ConnectionPath("no-such-vc") + "?version=2019-12-18");
  auto show = fixture_.Qn({"virtual-connection", gateway_, "no-such-vc"});
  EXPECT_EQ(show.status, 1);
  EXPECT_EQ(MaskTrace(show.out), Progress("Listing Virtual Connection for GatewayID:" + gateway_) + "FAILED\n" +
                                     MaskTrace(no_connection) + "\n\n");
  EXPECT_EQ(show.err, "");
}

TEST_F(VirtualConnectionCommands, ShowPrintsTheDetailView) {
  auto connection = Seed(2).back();
  auto run = fixture_.Qn({"virtual-connection", gateway_, connection.ID});
  EXPECT_EQ(run.status, 0) << run.err;
  // The creation time is shown in the machine's zone; its form is checked, its value left to the zone.
  std::smatch created;
  // Fatal, because the captured time becomes a cell of the expected table below. The fraction may
  // be absent or have one to three digits, and the zone must be a numeric offset such as +02:00.
  ASSERT_TRUE(std::regex_search(
      run.out, created, std::regex(R"(Created +(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{1,3})?[+-]\d\d:\d\d) +\n)")))
      << run.out;
  // Putting the captured time back lets the whole output be compared exactly, padding included.
  // The status is attached because Seed has already read the connection once.
  EXPECT_EQ(run.out, Progress("Listing Virtual Connection for GatewayID:" + gateway_) +
                         Table({{"", ""},
                                {"Virtual Connection ID", connection.ID},
                                {"Name", "vc2"},
                                {"Type", "vpc"},
                                {"Status", "attached"},
                                {"NetworkID", "crn:v1:vpc:net-2"},
                                {"Network Account", connection.NetworkAccount},
                                {"Created", created[1]}}));

  auto as_json = fixture_.Qn({"vc", gateway_, connection.ID, "--output", "json"});
  EXPECT_EQ(as_json.status, 0);
  EXPECT_EQ(json::parse(as_json.out)["id"], connection.ID);
  EXPECT_TRUE(as_json.out.starts_with("{\n    \"created_at\": ")) << as_json.out;
  EXPECT_FALSE(as_json.out.ends_with("\n"));
}

TEST_F(VirtualConnectionCommands, CreateSendsTheFlagsAsGiven) {
  auto classic = fixture_.Qn({"virtual-connection-create", gateway_, "--type", "classic", "--name", "vc-a"});
  EXPECT_EQ(classic.status, 0) << classic.out << classic.err;
  // The view starts with a row of two empty cells. The first column is as wide as "Virtual
  // Connection ID", 21 characters, and three spaces follow each cell, the last column not being
  // padded further: 21 + 3 + 0 + 3 = 27.
  EXPECT_TRUE(classic.out.starts_with(Progress("Creating Virtual Connection") + std::string(27, ' ') + "\n" +
                                      "Virtual Connection ID   "))
      << classic.out;
  // The status is still pending because the answer to the creation is shown as it came, before a
  // read has moved the connection on.
  EXPECT_TRUE(std::regex_search(classic.out, std::regex("\nName +vc-a   \nType +classic   \nStatus +pending   \n")))
      << classic.out;

  auto vpc = fixture_.Qn({"vcc", gateway_, "--type", "vpc", "--network-id", "crn:v1:vpc:net-9", "--name", "vc-b",
                          "--output", "json"});
  EXPECT_EQ(vpc.status, 0) << vpc.out << vpc.err;
  json created = json::parse(vpc.out);
  EXPECT_EQ(created["name"], "vc-b");
  EXPECT_EQ(created["network_id"], "crn:v1:vpc:net-9");

  auto requests = Requests();
  // One request for each creation: the command does not read the new connection back.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method + " " + requests[0].path, "POST " + ConnectionPath());
  EXPECT_EQ(requests[0].query.find("version")->second, "2019-12-18");
  // Bodies are compared as text, so the order of the keys counts too. A flag that was not given
  // leaves its key out instead of sending it empty.
  EXPECT_EQ(requests[0].body, R"({"name":"vc-a","type":"classic"})");
  EXPECT_EQ(requests[1].body, R"({"name":"vc-b","network_id":"crn:v1:vpc:net-9","type":"vpc"})");
}

TEST_F(VirtualConnectionCommands, UsageErrorsSendNothing) {
  // Two cases are subtle. "Classic" with a capital is not taken as classic, so a network ID is
  // demanded as for other types. An empty --network-id counts as given, so only --type is reported
  // missing.
  struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"virtual-connection-create", "gw"}, "Options '--type', '--network-id', '--name' are missing."},
      {{"virtual-connection-create", "gw", "--type", "Classic", "--name", "n"}, "Options '--network-id' are missing."},
      {{"virtual-connection-create", "gw", "--network-id", "", "--name", "n"}, "Options '--type' are missing."},
      {{"virtual-connection-create", "gw", "--type", "classic"}, "Options '--name' are missing."},
      {{"virtual-connection-update", "gw", "vc"}, "One of these flags is required: '--name', '--status'"},
      {{"virtual-connections"}, "GATEWAY ID is required."},
      {{"virtual-connections", "gw", "vc"}, "GATEWAY ID is required."},
      {{"virtual-connection", "gw"}, "GATEWAY_ID and VIRTUALCONNECTION_ID are required."},
      {{"virtual-connection-create", "gw", "extra", "--type", "classic", "--name", "n"}, "GATEWAY_ID is required."},
      {{"virtual-connection-update", "gw", "--name", "n"}, "GATEWAY_ID and VIRTUALCONNECTION_ID are required."},
      {{"virtual-connection-delete", "gw", "-f"}, "GATEWAY_ID and VIRTUALCONNECTION_ID are required."},
  };
  for (const auto& c : cases) {
    auto run = fixture_.Qn(c.args);
    // Wrong usage exits with 2, while failures of the service exit with 1. The message goes to the
    // error output and the command's help to the standard output.
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.err, std::string("FAILED\nIncorrect Usage: ") + c.message + "\n\n");
    EXPECT_TRUE(run.out.starts_with("NAME:\n")) << run.out;
  }
  // Checked once after all cases, so a single request from one of them is enough to fail the test.
  EXPECT_TRUE(Requests().empty());
}

TEST_F(VirtualConnectionCommands, UpdateSendsOnlyWhatWasGiven) {
  auto id = Seed(1).front().ID;
  struct {
    std::vector<std::string> flags;
    const char* body;
  } cases[] = {
      {{"--status", "rejected"}, R"({"status":"rejected"})"},
      {{"--name", "renamed"}, R"({"name":"renamed"})"},
      {{"--name", "again", "--status", "attached"}, R"({"name":"again","status":"attached"})"},
  };
  for (const auto& c : cases) {
    // Clearing for each case makes requests[0] the update of this case. The cases change the same
    // connection one after another.
    fixture_.sandbox().ClearRequests();
    std::vector<std::string> args{"virtual-connection-update", gateway_, id};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    auto run = fixture_.Qn(args);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.out.starts_with(Progress("Updating Virtual Connection " + id))) << run.out;
    auto requests = Requests();
    // Exactly one PATCH: the command does not fetch the connection first to fill in fields that
    // were not given.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method + " " + requests[0].path, "PATCH " + ConnectionPath(id));
    EXPECT_EQ(requests[0].body, c.body);
  }
  // The last case left the connection attached, so the rejected status printed here must come from
  // this update.
  auto shown = fixture_.Qn({"vcu", gateway_, id, "--status", "rejected", "--output", "JSON"});
  EXPECT_EQ(json::parse(shown.out)["status"], "rejected");
}

TEST_F(VirtualConnectionCommands, DeleteAsksUnlessForced) {
  auto connections = Seed(3);
  fixture_.sandbox().ClearRequests();
  auto question = [](const std::string& id) {
    return "This will delete Virtual Connection " + id + " and cannot be undone. Continue [y/N] ?> ";
  };
  auto deleted = [&](const std::string& id) {
    return Progress("Deleting Virtual Connection " + id) + "OK\nVirtual Connection " + id + " is deleted.\n";
  };
  const std::string first = connections[0].ID;

  // An empty line takes the default, No. Declining is not an error, so the status is 0.
  auto aborted = fixture_.Qn({"virtual-connection-delete", gateway_, first}, "\n");
  EXPECT_EQ(aborted.status, 0);
  EXPECT_EQ(aborted.out, question(first) + "\nAborted.\n");

  // An unknown answer ends the command with 1 instead of repeating the question.
  auto refused = fixture_.Qn({"virtual-connection-delete", gateway_, first}, "nope\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "input must be 'y', 'n', 'yes' or 'no'\n");
  // Empty input is the end of the input, not an empty line, so it does not count as the default
  // answer.
  auto unreadable = fixture_.Qn({"virtual-connection-delete", gateway_, first}, "");
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.err, "Could not read from input: EOF\nAdd -f to delete without being asked.\n");
  // Checked before the first confirmed deletion, which shows that nothing is sent until the
  // question has been answered with yes.
  EXPECT_TRUE(Requests().empty());

  auto confirmed = fixture_.Qn({"virtual-connection-delete", gateway_, first}, "yes\n");
  EXPECT_EQ(confirmed.status, 0) << confirmed.err;
  EXPECT_EQ(confirmed.out, question(first) + "yes\n" + deleted(first));

  // With -f the output begins at the progress line: no question is printed and no input is read.
  auto forced = fixture_.Qn({"vcd", gateway_, connections[1].ID, "-f"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, deleted(connections[1].ID));

  auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method + " " + requests[0].path, "DELETE " + ConnectionPath(first));
  EXPECT_EQ(requests[1].method + " " + requests[1].path, "DELETE " + ConnectionPath(connections[1].ID));
  // Three were seeded, one was deleted after confirmation and one by force, which leaves one.
  ASSERT_EQ(fixture_.sandbox().state().ListConnections(gateway_)->size(), 1u);
  EXPECT_TRUE(fixture_.sandbox().state().GetGateway(gateway_)) << "the gateway stays";

  // The connection is already gone, so this direct DELETE only obtains the service's error text
  // for comparison and changes nothing.
  std::string text = ServiceErrorText("DELETE", ConnectionPath(first) + "?version=2019-12-18");
  auto again = fixture_.Qn({"virtual-connection-delete", gateway_, first, "--force"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(MaskTrace(again.out),
            Progress("Deleting Virtual Connection " + first) + "FAILED\n" + MaskTrace(text) + "\n\n");
}

}  // namespace
}  // namespace qn::testing
