// The gateway commands as a user runs them: `zefracloud qn ...` started by
// the host stand-in against the sandbox, with the sandbox's record of what
// it received.
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <regex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/https_server.h"
#include "support/pty.h"
#include "support/sandbox_fixture.h"
#include "support/service_command_fixture.h"

namespace qn::testing {
namespace {

using nlohmann::json;

// Fixture shared by the tests below. Seed puts gateways straight into the sandbox's state, so
// Requests() holds only what the commands sent. ListTable and the inherited Table and Progress
// build the text a run should print, and tests compare whole outputs with it, so a change in
// spacing, column order or wording shows up as a failure.
class GatewayCommands : public ServiceCommandFixture {
 protected:
  explicit GatewayCommands(SandboxFixture::Options options = {}) : ServiceCommandFixture(options) {}

  // Seeds gateways gw1..gwN and moves them past their first lifecycle step,
  // so that reading them again changes nothing.
  std::vector<client::models::Gateway> Seed(int count) {
    // Numbering starts at 1, so the name and the ASN tell the gateways apart: gw3 has ASN 64503.
    for (int i = 1; i <= count; ++i) {
      client::models::PostGatewaysBody body;
      body.Name = "gw" + std::to_string(i);
      body.BgpAsn = 64500 + i;
      body.LocationName = "dal03";
      body.SpeedMbps = 1000;
      body.Type = "DEDICATED";
      // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in
      // a function that returns a vector.
      EXPECT_TRUE(fixture_.sandbox().state().CreateGateway(body));
    }
    // The reads are made for their effect on the state; their results are dropped. The loop covers
    // gateways a test created before calling Seed as well. The list is then fetched again, because
    // the copies made before this loop may hold values from before the step.
    for (auto& gateway : fixture_.sandbox().state().ListGateways()) fixture_.sandbox().state().GetGateway(gateway.ID);
    return fixture_.sandbox().state().ListGateways();
  }

  // Builds the expected list table, one row per gateway in the order given. Pass what Seed
  // returned: gateways taken before they settled could differ in their status columns from what
  // the command reads.
  std::string ListTable(const std::vector<client::models::Gateway>& gateways) const {
    std::vector<std::vector<std::string>> rows{{"GatewayID", "Name", "BGP ASN", "BGP Status", "Location Long Name",
                                                "Link Status", "Operational Status", "Speed(mbps)", "Type"}};
    for (const auto& g : gateways) {
      rows.push_back({g.ID, g.Name, std::to_string(g.BgpAsn), g.BgpStatus, g.LocationDisplayName, g.LinkStatus,
                      g.OperationalStatus, std::to_string(g.SpeedMbps), g.Type});
    }
    return Table(rows);
  }
};

// The same fixture with two gateways to a page, so that a small seed already makes the command
// follow pages: five gateways take three requests and three take two.
class GatewayCommandsPagedByTwo : public GatewayCommands {
 protected:
  GatewayCommandsPagedByTwo() : GatewayCommands({.page_size = 2}) {}
};

TEST_F(GatewayCommandsPagedByTwo, ListReadsEveryPageIntoOneTable) {
  auto gateways = Seed(5);
  auto run = fixture_.Qn({"gateways"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, Progress("Listing Gateways") + ListTable(gateways));
  EXPECT_EQ(run.err, "");

  // Records the "start" of each request in order, with "-" where the parameter is absent. Five
  // gateways in pages of two give "-", "2" and "4": the first request names no offset and the
  // later ones go on from where the last page ended.
  std::vector<std::string> starts;
  for (const auto& request : Requests()) {
    EXPECT_EQ(request.method + " " + request.path, "GET /v1/gateways");
    // The count comes first as a readable failure for a missing limit. The expected value is 0, so
    // the page length of two comes from the sandbox and not from the command.
    EXPECT_EQ(request.query.count("limit"), 1u);
    EXPECT_EQ(request.query.find("limit")->second, "0");
    EXPECT_EQ(request.query.find("version")->second, "2019-12-18");
    starts.push_back(request.query.count("start") ? request.query.find("start")->second : "-");
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"-", "2", "4"}));

  // Any format other than json gives the table as well.
  EXPECT_EQ(fixture_.Qn({"gateways", "--output", "yaml"}).out, run.out);
}

TEST_F(GatewayCommandsPagedByTwo, ListAsJSONPrintsOnlyTheArray) {
  // Runs before anything is seeded. The upper-case JSON checks that the format name is matched
  // without regard to case, and the exact "[]" that neither a progress line nor a final newline is
  // added, so the output can be parsed as it stands.
  auto empty = fixture_.Qn({"gateways", "--output", "JSON"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "[]");
  auto table = fixture_.Qn({"gateways"});
  EXPECT_EQ(table.out, Progress("Listing Gateways") + "No Gateways were found.\n");

  auto gateways = Seed(3);
  auto run = fixture_.Qn({"gws", "--output", "json"});
  EXPECT_EQ(run.status, 0);
  // Fixes the layout that parsing would not notice: four spaces per level, bgp_asn as the first
  // key and no newline after the closing bracket. 64501 is the ASN of gw1, so this also fixes
  // which gateway comes first.
  ASSERT_TRUE(run.out.starts_with("[\n    {\n        \"bgp_asn\": 64501,\n")) << run.out;
  ASSERT_TRUE(run.out.ends_with("\n    }\n]")) << run.out;
  json listed = json::parse(run.out);
  // ASSERT, since the loop below indexes the array by position.
  ASSERT_EQ(listed.size(), 3u);
  for (size_t i = 0; i < gateways.size(); ++i) {
    EXPECT_EQ(listed[i]["id"], gateways[i].ID);
    EXPECT_EQ(listed[i]["global"], false);  // false booleans are written
  }
}

// Output that cannot be written makes a success a failure, said on the
// error stream; a usage error keeps its status.
TEST_F(GatewayCommands, UnwritableOutputFailsTheCommand) {
  // Gives the list commands something to print before their output is made to fail.
  Seed(2);
  // Each case changes the process options through set_up and then gives the exact status and error
  // text. The usage error expects 2 where the others expect 1: the write failure is reported, but
  // it does not replace a status that already meant failure.
  struct Case {
    const char* name;
    std::function<void(ProcessOptions&)> set_up;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      // clang-format off
      {"a full disk", [](ProcessOptions& o) { o.stdout_file = "/dev/full"; },
       {"gateways", "--output", "json"}, 1, "Could not write to standard output: No space left on device\n"},
      {"a closed descriptor", [](ProcessOptions& o) { o.close_stdout = true; },
       {"gateways"}, 1, "Could not write to standard output: Bad file descriptor\n"},
      {"a reader that quit, broken pipes ignored",
       [](ProcessOptions& o) { o.stdout_reader_quits = true; o.ignored_signals = {SIGPIPE}; },
       {"gateways", "--output", "json"}, 1, "Could not write to standard output: Broken pipe\n"},
      {"a usage error", [](ProcessOptions& o) { o.stdout_file = "/dev/full"; },
       {"gateways", "--no-such-flag"}, 2, "Could not write to standard output: No space left on device\n"},
      {"the metadata for the host", [](ProcessOptions& o) { o.stdout_file = "/dev/full"; },
       {"SendMetadata"}, 1, "Could not write to standard output: No space left on device\n"},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Options are built anew for each case, so a closed descriptor or an ignored signal does not
    // carry over to the next. SIGPIPE has to be ignored in the broken pipe case: its default
    // action would kill the process before the write could return an error to report.
    ProcessOptions options = fixture_.QnCliOptions();
    c.set_up(options);
    // Starts qn-cli itself instead of going through fixture_.Qn, because these cases need control
    // over the process's own standard output.
    ProcessResult run = RunProcess(BinPath("qn-cli"), c.args, options);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(GatewayCommands, ShowPrintsTheDetailView) {
  auto gateway = Seed(1).front();
  auto run = fixture_.Qn({"gateway", gateway.ID});
  EXPECT_EQ(run.status, 0) << run.err;
  // The creation time is shown in the machine's zone; its form is checked, its value left to the zone.
  std::smatch created;
  // ASSERT, because created[1] goes into the expected table below. The match holds iterators into
  // run.out, so run.out must stay alive and unchanged until the comparison is done.
  ASSERT_TRUE(std::regex_search(run.out, created,
                                std::regex(R"(Created AT +(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{1,3})?[+-]\d\d:\d\d) +\n)")))
      << run.out;
  // With the captured time put in, the whole view is compared at once, including rows whose value
  // is empty and the blank heading row. The booleans read "no" here, while the JSON form writes
  // false.
  EXPECT_EQ(run.out, Progress("Listing Gateway for GatewayID:" + gateway.ID) +
                         Table({{"", ""},
                                {"GatewayID", gateway.ID},
                                {"Name", "gw1"},
                                {"BGP ASN", "64501"},
                                {"BGP BASE CIDR", gateway.BgpBaseCidr},
                                {"BGP CER CIDR", gateway.BgpCerCidr},
                                {"BGP Zefra ASN", "64990"},
                                {"BGP Zefra CIDR", gateway.BgpZefraCidr},
                                {"BGP Status", "DOWN"},
                                {"Completion Notice Reject Reason", ""},
                                {"Created AT", created[1]},
                                {"Cloud Resource Name", gateway.Crn},
                                {"Cross Connect Router", ""},
                                {"Global", "no"},
                                {"Link Status", "DOWN"},
                                {"Location Long Name", gateway.LocationDisplayName},
                                {"Location Name", "dal03"},
                                {"Metered", "no"},
                                {"Operational Status", "loa_created"},
                                {"Resource Group ID", ""},
                                {"Speed(mbps)", "1000"},
                                {"Type", "DEDICATED"}}));

  // The same gateway through the short command name. The JSON must parse from its first character,
  // so a progress line before it would fail here, and it ends without a newline.
  auto as_json = fixture_.Qn({"gw", gateway.ID, "--output", "json"});
  EXPECT_EQ(json::parse(as_json.out)["id"], gateway.ID);
  EXPECT_FALSE(as_json.out.ends_with("\n"));
}

TEST_F(GatewayCommands, ServiceErrorsAreShownAsTheServiceWroteThem) {
  // The expected text is obtained from the sandbox for the same path, so the test does not repeat
  // the service's wording. The check on its beginning guards against comparing with something that
  // is not a service error.
  std::string text = ServiceErrorText("GET", "/v1/gateways/no-such-id?version=2019-12-18");
  ASSERT_TRUE(text.starts_with("Error code: ")) << text;
  auto run = fixture_.Qn({"gateway", "no-such-id"});
  EXPECT_EQ(run.status, 1);
  // Both sides go through MaskTrace, since the expected text and the command's output come from
  // separate requests. The failure is expected on standard output, after the progress line.
  EXPECT_EQ(MaskTrace(run.out),
            Progress("Listing Gateway for GatewayID:no-such-id") + "FAILED\n" + MaskTrace(text) + "\n\n");
}

TEST_F(GatewayCommands, ControlCharactersFromTheServiceNeverReachTheTerminal) {
  // A name that would set the window title, clear the screen and add a line,
  // then text that steers without showing: a right-to-left override, a
  // zero-width space, a line separator, a tag character and a C1 CSI.
  const std::string hostile =
      "gw\x1b]0;owned\x07\x1b[2J\nsecond\xe2\x80\xae\xe2\x80\x8b\xe2\x80\xa8\xf3\xa0\x81\x81\xc2\x9b";
  const std::string shown = R"(gw\x1b]0;owned\x07\x1b[2J\nsecond\u202e\u200b\u2028\U000e0041\u009b)";
  client::models::PostGatewaysBody body;
  body.Name = hostile;
  body.BgpAsn = 64501;
  body.LocationName = "dal03";
  body.SpeedMbps = 1000;
  body.Type = "DEDICATED";
  ASSERT_TRUE(fixture_.sandbox().state().CreateGateway(body));
  auto gateways = Seed(1);  // adds gw1 beside it and settles both
  ASSERT_EQ(gateways.size(), 2u);
  // Replaces the name in the local copies only, so that ListTable works out the column width from
  // the escaped text. The table must be aligned by what is displayed, not by the raw bytes.
  for (auto& gateway : gateways) {
    if (gateway.Name == hostile) gateway.Name = shown;
  }

  auto list = fixture_.Qn({"gateways"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, Progress("Listing Gateways") + ListTable(gateways)) << "one line each, aligned as shown";

  // Finds the gateway by its name, so the test does not depend on the order in which the sandbox
  // lists the two.
  const auto& id = gateways[0].Name == shown ? gateways[0].ID : gateways[1].ID;
  auto show = fixture_.Qn({"gateway", id});
  EXPECT_EQ(show.status, 0) << show.err;
  // The label column is as wide as its longest label, "Completion Notice Reject Reason" with 31
  // characters, plus three spaces. That makes 34, and "Name" takes 4 of them, which leaves 30.
  EXPECT_NE(show.out.find("Name" + std::string(30, ' ') + shown + "   \n"), std::string::npos) << show.out;

  // JSON escapes the C1 character as well (the same JSON value).
  auto as_json = fixture_.Qn({"gateways", "--output", "json"});
  // JSON output differs from the table: the override, the zero-width space and the tag character
  // stay as raw UTF-8, while the C0 and C1 controls and the line separator are escaped.
  EXPECT_NE(as_json.out.find("\"name\": \"gw\\u001b]0;owned\\u0007\\u001b[2J\\nsecond\xe2\x80\xae\xe2\x80\x8b\\u2028"
                             "\xf3\xa0\x81\x81\\u009b\""),
            std::string::npos)
      << as_json.out;

  // A line break inside a field is shown escaped: the service cannot print
  // lines of its own ("OK", "Gateway deleted") after FAILED.
  AddFault({{"path", "/v1/gateways"},
            {"method", "GET"},
            {"status", 500},
            {"body", json{{"errors", {{{"code", "bad\x1b[2J"}, {"message", "down\x07\r\nOK\xe2\x80\xae"}}}},
                          {"trace", "t-1\nGateway deleted"}}
                         .dump()}});
  // Code, message and trace ID each carry something hostile, and each must stay on its own line.
  // The \r\n in the message is shown as four visible characters.
  auto failed = fixture_.Qn({"gateways"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, Progress("Listing Gateways") +
                            "FAILED\nError code: bad\\x1b[2J\nError message: down\\x07\\r\\nOK\\u202e\n"
                            "Trace ID: t-1\\nGateway deleted\n\n\n");

  // The account name of the host's session, in every progress line.
  std::string config_file = fixture_.config_dir() + "/config.json";
  // The session is edited on disk, so the next run of the command reads the changed account name.
  // The rest of the config is kept, as the command still needs it to log in.
  json config = json::parse(ReadFile(config_file));
  config["Account"]["Name"] = "Acct\x1b]0;pwned\x07\xe2\x80\xae";
  WriteFile(config_file, config.dump());
  // Removes the 500 reply set above, so that the last run lists the gateways and exits with 0.
  ClearFaults();
  auto account = fixture_.Qn({"gateways"});
  EXPECT_EQ(account.status, 0) << account.out << account.err;
  EXPECT_TRUE(account.out.starts_with(R"(Listing Gateways under account Acct\x1b]0;pwned\x07\u202e as user )"))
      << account.out;

  // Sweeps both streams of the five runs for raw control bytes. Line feed is left out of the set
  // because the program's own lines end with it.
  for (const auto* run : {&list, &show, &as_json, &failed, &account}) {
    EXPECT_EQ(run->out.find_first_of("\x1b\x07\r"), std::string::npos) << run->out;
    EXPECT_EQ(run->err.find_first_of("\x1b\x07\r"), std::string::npos) << run->err;
    // Looked up as a two-byte sequence rather than in the set above: the byte 9b alone can be part
    // of other, harmless UTF-8 characters.
    EXPECT_EQ(run->out.find("\xc2\x9b"), std::string::npos) << run->out;
    // JSON keeps the right-to-left override as it is, as the check on as_json above expects.
    if (run != &as_json) {
      EXPECT_EQ(run->out.find("\xe2\x80\xae"), std::string::npos) << run->out;
    }
  }
}

// A body that is no service error is shown as it came, but its lines stay
// indented under the program's own and a long one is cut: the service cannot
// print a line of its own ("FAKE OK") after FAILED, nor a page without end.
TEST_F(GatewayCommands, AServerErrorBodyStaysIndentedAndIsCut) {
  // The body has exactly 100 lines: the two here and rows 3 to 100. It mixes \n and \r\n endings,
  // and neither may leave a carriage return in what is shown.
  std::string body = "oops\nFAKE OK\r\n";
  for (int row = 3; row <= 100; ++row) body += "row " + std::to_string(row) + "\r\n";
  AddFault({{"path", "/v1/gateways/gw"}, {"status", 502}, {"content_type", "text/plain"}, {"body", body}});
  auto run = fixture_.Qn({"gateway", "gw"});
  EXPECT_EQ(run.status, 1);
  // The expected text keeps the first 40 lines, "oops", "FAKE OK" and rows 3 to 40, with the lines
  // after the first indented by four spaces.
  std::string shown = "oops\n    FAKE OK";
  for (int row = 3; row <= 40; ++row) shown += "\n    row " + std::to_string(row);
  // The cut falls right after the six characters of "row 40", so its \r\n counts as left over. The
  // body has 792 bytes and 309 are kept, which gives "483 more bytes". The count refers to the
  // body as received, not to the indented text.
  const size_t kept = body.find("row 40\r\n") + 6;
  EXPECT_EQ(run.out, Progress("Listing Gateway for GatewayID:gw") +
                         "FAILED\nError response from server. Status code: 502; description: " + shown + "… (" +
                         std::to_string(body.size() - kept) + " more bytes).\n\n");
  EXPECT_EQ(run.err, "");
}

// Every row is padded to the widest cell of its column: one hostile name
// of 1 MB would make every line of the table 1 MB long. It is cut instead.
TEST_F(GatewayCommands, AHugeNameIsCutInTheTableAndDoesNotWidenEveryRow) {
  client::models::PostGatewaysBody body;
  // 1 << 20 is 1048576 characters.
  body.Name = std::string(1 << 20, 'n');
  body.BgpAsn = 64501;
  body.LocationName = "dal03";
  body.SpeedMbps = 1000;
  body.Type = "DEDICATED";
  ASSERT_TRUE(fixture_.sandbox().state().CreateGateway(body));
  // Fifty ordinary rows beside the huge one, 51 in all, so that padding them to the width of the
  // long name would show clearly in the size of the output.
  Seed(50);

  auto list = fixture_.Qn({"gateways"});
  EXPECT_EQ(list.status, 0) << list.err;
  // A cut name has 1023 characters and the ellipsis, 1024 in total. The next check makes sure that
  // no longer run of the letter appears anywhere.
  EXPECT_NE(list.out.find(" " + std::string(1023, 'n') + "\u2026 "), std::string::npos);
  EXPECT_EQ(list.out.find(std::string(1024, 'n')), std::string::npos);
  // The limit is 104448 bytes: 2048 for each of the 51 gateways, enough for a cell of 1024
  // characters and the other columns. Uncut, the name's own row would already be ten times that.
  EXPECT_LT(list.out.size(), 51u * 2048) << "about one cut name's width per row, not a megabyte";
}

// With the trace on a terminal, a reply's control characters are shown
// escaped there too.
TEST_F(GatewayCommands, ATraceOnATerminalShowsControlCharactersEscaped) {
  AddFault({{"path", "/v1/gateways"},
            {"method", "GET"},
            {"status", 500},
            {"content_type", "text/plain"},
            {"body", "down\x1b]0;pwned\x07\xc2\x9b"}});
  // The command is started by hand here, because it needs a terminal and the trace variable in its
  // environment.
  auto env = fixture_.Env();
  env["ZEFRACLOUD_TRACE"] = "true";
  std::vector<std::string> env_text;
  // All strings are in place before the loop below takes pointers to them. Adding one later could
  // move the strings and leave the pointers in envp dangling.
  for (const auto& [name, value] : env) env_text.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& entry : env_text) envp.push_back(entry.data());
  // execve finds the end of the list by this null pointer; argv needs one as well.
  envp.push_back(nullptr);
  std::string host = BinPath("zefracloud");
  std::string qn = "qn", gateways = "gateways";
  char* argv[] = {host.data(), qn.data(), gateways.data(), nullptr};

  PtyChild child([&] {
    ::execve(argv[0], argv, envp.data());
    // Reached only if execve fails, since on success it does not return. The 127 keeps a program
    // that could not be started apart from the status 1 expected below.
    return 127;
  });
  // Waits for the command to end before its output is examined.
  EXPECT_EQ(child.Wait(), 1);
  const std::string& shown = child.TerminalOutput();
  EXPECT_NE(shown.find(R"(down\x1b]0;pwned\x07\u009b)"), std::string::npos) << shown;
  // Searches for the start of the reply's own sequence and not for a bare escape byte, so that
  // escape codes the program might write itself would not fail the test.
  EXPECT_EQ(shown.find("\x1b]0;"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\xc2\x9b"), std::string::npos) << shown;
}

// In JSON mode too nothing of the first page reaches the output.
TEST_F(GatewayCommandsPagedByTwo, AFailureOnTheSecondPageIsReportedOnBothStreams) {
  // Three gateways in pages of two make two pages, so the second request exists and can fail.
  Seed(3);
  const std::string failure = "FAILED\nError code: internal_error\nError message: Page store down\nTrace ID: t-1\n\n\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"gateways"}, Progress("Listing Gateways") + failure},
      {{"gateways", "--output", "json"}, failure},
  };
  for (const auto& [args, out] : cases) {
    // Skips the first page and fails one request. It is added again for each case because the
    // count of one is used up by a single run.
    AddFault({{"path", "/v1/gateways"}, {"method", "GET"}, {"skip", 1}, {"count", 1}, {"status", 500},
              {"body", R"({"errors":[{"code":"internal_error","message":"Page store down"}],"trace":"t-1"})"}});
    auto run = fixture_.Qn(args);
    EXPECT_EQ(run.status, 1) << args.back();
    // The table form prints the progress line and then the failure; JSON mode prints the failure
    // alone. In neither does a gateway from the first page appear.
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(run.err, "FAILED\nFailed to List Gateways.\n\n");
  }
}

TEST_F(GatewayCommandsPagedByTwo, AnExpiredTokenIsRenewedInTheMiddleOfAList) {
  auto gateways = Seed(5);
  // The session as it was before the run, for comparing the stored token afterwards.
  std::string config = ReadFile(fixture_.config_dir() + "/config.json");
  // Lets the first page through and expires the tokens when the second is asked for.
  AddFault({{"path", "/v1/gateways"}, {"skip", 1}, {"expire_tokens", true}});
  auto run = fixture_.Qn({"gateways"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, Progress("Listing Gateways") + ListTable(gateways));
  // Three pages and one repeat make four: the first page, the second refused, the second again,
  // and the third. The renewal itself is not among them.
  EXPECT_EQ(Requests().size(), 4u) << "the second page is asked for again after the renewal";
  // The new token must also be written back to the host's config, not only be used for the rest of
  // this run.
  EXPECT_NE(json::parse(ReadFile(fixture_.config_dir() + "/config.json"))["IAMToken"], json::parse(config)["IAMToken"]);
}

TEST_F(GatewayCommands, ARefusedConnectionGivesTheProxyHint) {
  ProcessOptions options;
  options.env = fixture_.Env();
  // A loopback port on which nothing listens, so the connection is refused at once. It replaces
  // the sandbox's endpoint in an otherwise normal environment.
  options.env["ZEFRACLOUD_QN_API_ENDPOINT"] = "127.0.0.1:" + std::to_string(FreeLoopbackPort());
  auto run = RunProcess(BinPath("zefracloud"), {"qn", "gateways"}, options);
  EXPECT_EQ(run.status, 1);
  // Only the beginning and the end of the output are fixed, which leaves the connection error's
  // own text between them open; that may name the port, which varies.
  EXPECT_TRUE(run.out.starts_with(Progress("Listing Gateways") +
                                  "FAILED\nTIP: If you are behind a firewall and require an HTTP proxy, verify the "
                                  "https_proxy environment variable is correctly set. Else, check your network "
                                  "connection.\n"))
      << run.out;
  EXPECT_TRUE(run.out.ends_with("\n\n"));
  EXPECT_EQ(run.err, "FAILED\nFailed to List Gateways.\n\n");
}

TEST_F(GatewayCommands, CreateSendsTheFlagsAsGiven) {
  // The numbers use C-style prefixes: 0x10 is 16, and 01750 is octal, 512 + 448 + 40 = 1000. The
  // request and the table must both carry the converted values.
  auto run = fixture_.Qn({"gateway-create", "gw-a", "--bgp-asn", "0x10", "--cross-connect-router", "xcr01.dal03",
                          "--location-name", "dal03", "--speed-mbps", "01750", "--type", "DEDICATED", "--global",
                          "--metered", "--bgp-base-cidr", "10.0.0.0/16", "--bgp-zefra-cidr", "10.0.0.1/30",
                          "--bgp-cer-cidr", "10.0.0.2/30", "--resource-group-id",
                          "0123456789abcdef0123456789abcdef", "--carrier-name", "Carrier & Co", "--customer-name",
                          "Customer"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // The blank heading row is the 34-wide label column, an empty value and three spaces, which
  // makes 37.
  EXPECT_TRUE(run.out.starts_with(Progress("Creating Gateway") + std::string(37, ' ') + "\nGatewayID   ")) << run.out;
  EXPECT_TRUE(std::regex_search(run.out, std::regex("\nBGP ASN +16   \nBGP BASE CIDR +10\\.0\\.0\\.0/16   \n")))
      << run.out;
  // Only the required flags, to see what is sent for the optional ones.
  auto bare = fixture_.Qn({"gwc", "gw-b", "--bgp-asn", "64512", "--cross-connect-router", "xcr01.dal03", "--location-name",
                           "dal03", "--speed-mbps", "1000", "--type", "DEDICATED", "--output", "json"});
  EXPECT_EQ(bare.status, 0) << bare.out << bare.err;
  EXPECT_EQ(json::parse(bare.out)["name"], "gw-b");

  auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method + " " + requests[0].path, "POST /v1/gateways");
  EXPECT_EQ(requests[0].body,
            R"({"bgp_asn":16,"bgp_base_cidr":"10.0.0.0/16","bgp_cer_cidr":"10.0.0.2/30",)"
            R"("bgp_zefra_cidr":"10.0.0.1/30","carrier_name":"Carrier \u0026 Co","cross_connect_router":"xcr01.dal03",)"
            R"("customer_name":"Customer","global":true,"location_name":"dal03","metered":true,"name":"gw-a",)"
            R"("resource_group":{"id":"0123456789abcdef0123456789abcdef"},"speed_mbps":1000,"type":"DEDICATED"})");
  // Optional texts not given are left out, but global and metered are sent as false and
  // resource_group as an empty object.
  EXPECT_EQ(requests[1].body,
            R"({"bgp_asn":64512,"cross_connect_router":"xcr01.dal03","global":false,"location_name":"dal03",)"
            R"("metered":false,"name":"gw-b","resource_group":{},"speed_mbps":1000,"type":"DEDICATED"})");
}

TEST_F(GatewayCommands, UsageErrorsSendNothing) {
  // The messages are compared in full, so the order in which missing options are named matters. In
  // the 64999x case required options are missing too: the value that does not read is reported
  // before them.
  struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"gateway-create", "gw", "--bgp-asn", "1"},
       "Options '--cross-connect-router', '--location-name', '--speed-mbps', '--type' are missing."},
      {{"gateway-create", "gw"},
       "Options '--bgp-asn', '--cross-connect-router', '--location-name', '--speed-mbps', '--type' are missing."},
      {{"gateway-update", "id"},
       "One of these flags is required: '--name', '--loa-reject-reason', '--speed-mbps', '--global', "
       "'--operational-status'"},
      {{"gateway"}, "GATEWAY_ID is required."},
      {{"gateway", "a", "b"}, "GATEWAY_ID is required."},
      {{"gateway-create"}, "GATEWAY_NAME is required."},
      {{"gateway-delete", "-f"}, "GATEWAY_ID is required."},
      // A value that does not read is named, not sent as 0 or false.
      {{"gateway-create", "gw", "--bgp-asn", "64999x", "--speed-mbps", "1000"},
       "Flag '--bgp-asn' must be a whole number: 64999x"},
      {{"gateway-create", "gw", "--bgp-asn", "1", "--cross-connect-router", "x", "--location-name", "dal03",
        "--speed-mbps", "1G", "--type", "DEDICATED"},
       "Flag '--speed-mbps' must be a whole number: 1G"},
      {{"gateway-update", "id", "--speed-mbps", "10G"}, "Flag '--speed-mbps' must be a whole number: 10G"},
      {{"gateway-update", "id", "--name", "n", "--global", "ture"}, "Flag '--global' must be true or false: ture"},
  };
  // A usage error exits with 2, where a failed request exits with 1. The message goes to the error
  // stream and the command's help to standard output.
  for (const auto& c : cases) {
    auto run = fixture_.Qn(c.args);
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_EQ(run.err, std::string("FAILED\nIncorrect Usage: ") + c.message + "\n\n");
    EXPECT_TRUE(run.out.starts_with("NAME:\n")) << run.out;
  }
  // Checked once after the loop, so it covers all the cases together.
  EXPECT_TRUE(Requests().empty());
}

// An update sends what was asked for and the service changes only that: a
// rename keeps global routing as it was.
TEST_F(GatewayCommands, UpdateSendsOnlyWhatWasGiven) {
  auto id = Seed(1).front().ID;
  // The cases run in order on one gateway and build on each other: the rename and the speed change
  // expect global to be true because the first case set it. An empty value is not treated alike
  // for all flags: an empty speed or reject reason is left out of the body, while an empty
  // --global sends false.
  struct {
    std::vector<std::string> flags;
    const char* body;
    bool global_after;
  } cases[] = {
      {{"--global", "true"}, R"({"global":true})", true},
      {{"--name", "renamed"}, R"({"name":"renamed"})", true},
      {{"--speed-mbps", "2000"}, R"({"speed_mbps":2000})", true},
      {{"--global", "False", "--speed-mbps", ""}, R"({"global":false})", false},
      {{"--global", "T", "--loa-reject-reason", ""}, R"({"global":true})", true},
      {{"--global", ""}, R"({"global":false})", false},  // given empty: false, as always
  };
  for (const auto& c : cases) {
    // Forgets the earlier cases' requests, so that exactly one is expected each time.
    fixture_.sandbox().ClearRequests();
    std::vector<std::string> args{"gateway-update", id};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    auto run = fixture_.Qn(args);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(run.out.starts_with(Progress("Updating Gateway " + id))) << run.out;
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method + " " + requests[0].path, "PATCH /v1/gateways/" + id);
    EXPECT_EQ(requests[0].body, c.body);
    // Reads the sandbox's state directly, which shows what the service stored and not merely what
    // the command printed.
    EXPECT_EQ(fixture_.sandbox().state().GetGateway(id)->Global, c.global_after) << c.body;
  }
  // The name and speed were set in the second and third cases, so finding them here shows that the
  // later updates did not reset them.
  auto gateway = fixture_.sandbox().state().GetGateway(id);
  EXPECT_EQ(gateway->Name, "renamed");
  EXPECT_EQ(gateway->SpeedMbps, 2000);
}

TEST_F(GatewayCommands, DeleteAsksUnlessForced) {
  auto gateways = Seed(3);
  // The question ends without a line break, so the answer follows it on the same line in the
  // expected output.
  auto question = [](const std::string& id) {
    return "This will delete Gateway " + id + " and cannot be undone. Continue [y/N] ?> ";
  };
  auto deleted = [&](const std::string& id) {
    return Progress("Deleting Gateway " + id) + "OK\nGateway " + id + " is deleted.\n";
  };

  // An empty line takes the default, which is no. Declining is not a failure, so the status is 0.
  auto aborted = fixture_.Qn({"gateway-delete", gateways[0].ID}, "\n");
  EXPECT_EQ(aborted.status, 0);
  EXPECT_EQ(aborted.out, question(gateways[0].ID) + "\nAborted.\n");

  auto refused = fixture_.Qn({"gateway-delete", gateways[0].ID}, "nope\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "input must be 'y', 'n', 'yes' or 'no'\n");
  // Input that ends before any line is different from an empty line: it is an error, and the
  // message points to -f for use without a prompt.
  auto unreadable = fixture_.Qn({"gateway-delete", gateways[0].ID}, "");
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.err, "Could not read from input: EOF\nAdd -f to delete without being asked.\n");
  // None of the three runs so far may have reached the service; the gateway is still there for the
  // next one.
  EXPECT_TRUE(Requests().empty());

  // The answer is accepted in upper case and as a whole word.
  auto confirmed = fixture_.Qn({"gateway-delete", gateways[0].ID}, "YES\n");
  EXPECT_EQ(confirmed.status, 0) << confirmed.err;
  EXPECT_EQ(confirmed.out, question(gateways[0].ID) + "YES\n" + deleted(gateways[0].ID));

  // With -f the output starts at the progress line, without a question.
  auto forced = fixture_.Qn({"gwd", gateways[1].ID, "-f"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, deleted(gateways[1].ID));

  auto requests = Requests();
  // One request for each of the two deletions that went ahead, which leaves one of the three
  // gateways.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].method + " " + requests[1].path, "DELETE /v1/gateways/" + gateways[1].ID);
  EXPECT_EQ(fixture_.sandbox().state().ListGateways().size(), 1u);

  // Fetched only now that the gateway is gone: while it existed, a DELETE for it would have had no
  // error to give. The command must then show the same error, and the long form --force must skip
  // the question as -f does.
  std::string text = ServiceErrorText("DELETE", "/v1/gateways/" + gateways[0].ID + "?version=2019-12-18");
  auto again = fixture_.Qn({"gateway-delete", gateways[0].ID, "--force"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(MaskTrace(again.out),
            Progress("Deleting Gateway " + gateways[0].ID) + "FAILED\n" + MaskTrace(text) + "\n\n");
}

}  // namespace
}  // namespace qn::testing
