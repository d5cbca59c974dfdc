// The catalogue commands as a user runs them: `zefracloud qn locations`,
// `location` and `offering-speeds` started by the host stand-in against the
// sandbox's seeded catalogue, one item per page so that every list pages.
#include <regex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/service_command_fixture.h"

namespace qn::testing {
namespace {

using nlohmann::json;

class CatalogueCommands : public ServiceCommandFixture {
 protected:
  // With a page size of 1, a list of n items takes n requests, so the tests can work out the exact
  // request count from the seeded rows.
  CatalogueCommands() : ServiceCommandFixture({.page_size = 1}) {}

  // "METHOD path" of each request, and the start token of each ("-" for none);
  // every request must carry the version date and no page size.
  std::pair<std::vector<std::string>, std::vector<std::string>> Received() const {
    // The two lists run in parallel: starts[i] belongs to the request in paths[i].
    std::vector<std::string> paths, starts;
    // The record covers the whole test so far, not just the last run, so a test that counts
    // requests calls this before it starts another command.
    for (const auto& request : fixture_.sandbox().requests()) {
      paths.push_back(request.method + " " + request.path);
      // The "-" keeps a first page, sent without a token, apart from one sent with an empty token.
      starts.push_back(request.query.count("start") ? request.query.find("start")->second : "-");
      // These checks are EXPECT, not ASSERT: a fatal assertion returns without a value, which a
      // function with a result cannot do.
      EXPECT_EQ(request.query.count("limit"), 0u) << request.path;
      // A missing version compares as "", so it fails the check instead of dereferencing the end
      // iterator.
      EXPECT_EQ(request.query.count("version") ? request.query.find("version")->second : "", "2019-12-18");
    }
    return {paths, starts};
  }
};

// The order of the titles is the order of the columns. Each row below needs its ten cells in the
// same order; the eighth, for example, is MZR, "false" for fra05.
const std::vector<std::string> kLocationTitles{"Display Name",     "Name", "Building Colocation Owner",
                                               "Billing Location", "Location Type", "Market",
                                               "Market Geography", "MZR",  "Offering Type",
                                               "VPC Region"};

TEST_F(CatalogueCommands, LocationsReadsEveryPageIntoOneTable) {
  auto run = fixture_.Qn({"locations", "DEDICATED"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The progress line and the titles are expected once, ahead of the rows of all four pages. A
  // table printed page by page would repeat the titles and fail here.
  EXPECT_EQ(run.out,
            Progress("Listing Quillon Locations for OFFERING TYPE:DEDICATED") +
                Table({kLocationTitles,
                       {"Dallas 3", "dal03", "Ridgeline Colo", "us", "PoP", "Dallas", "Americas", "true", "DEDICATED",
                        "us-south"},
                       {"Washington DC 2", "wdc02", "Capital Exchange", "us", "PoP", "Washington DC", "Americas",
                        "true", "DEDICATED", "us-east"},
                       {"Frankfurt 5", "fra05", "Rhein Data Hall", "eu", "PoP", "Frankfurt", "Europe", "false",
                        "DEDICATED", "eu-de"},
                       {"Tokyo 1", "tok01", "Kanto Interconnect", "ap", "PoP", "Tokyo", "Asia Pacific", "true",
                        "DEDICATED", "jp-tok"}}));
  // Taken before the second run below, whose requests would otherwise be counted too.
  auto [paths, starts] = Received();
  EXPECT_EQ(paths, std::vector<std::string>(4, "GET /v1/offering_types/DEDICATED/locations"));
  // The first request has no token and the next three carry "1", "2" and "3". There is no fifth,
  // so the command stops at the page that names no further one.
  EXPECT_EQ(starts, (std::vector<std::string>{"-", "1", "2", "3"}));

  // Any format other than json gives the table as well.
  EXPECT_EQ(fixture_.Qn({"locs", "DEDICATED", "--output", "yaml"}).out, run.out);
}

TEST_F(CatalogueCommands, TheOfferingTypeIsSentAsTyped) {
  // The mixed-case "Json" must select JSON just as "json" does, while the lower-case offering type
  // must reach the service unchanged.
  auto run = fixture_.Qn({"locations", "dedicated_hosting", "--output", "Json"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The output has to begin with the array itself: a progress line ahead of it would make it
  // unparsable. ASSERT stops the test before json::parse could throw on such text.
  ASSERT_TRUE(run.out.starts_with("[\n    {\n        \"billing_location\": \"us\",\n")) << run.out;
  EXPECT_FALSE(run.out.ends_with("\n"));
  json listed = json::parse(run.out);
  // Must hold before the indexing below, because operator[] on a non-const json array fills a
  // missing index with null instead of failing.
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[2]["name"], "syd01");
  EXPECT_EQ(listed[1]["mzr"], true);
  EXPECT_FALSE(listed[2].contains("mzr")) << "a false mzr is left out, as the model writes it";
  EXPECT_EQ(Received().first.front(), "GET /v1/offering_types/dedicated_hosting/locations");
}

TEST_F(CatalogueCommands, LocationListsTheRoutersOfOneLocation) {
  auto run = fixture_.Qn({"location", "wdc02", "DEDICATED"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, Progress("Fetching information for Location:wdc02 and OFFERING TYPE:DEDICATED") +
                         Table({{"Router Name", "Total Connections"}, {"xcr01.wdc02", "21"}, {"xcr02.wdc02", "18"}}));
  auto [paths, starts] = Received();
  // Two routers at one per page make two requests, both with the location and the offering type in
  // the path.
  EXPECT_EQ(paths, std::vector<std::string>(2, "GET /v1/locations/wdc02/offering_types/DEDICATED"));
  EXPECT_EQ(starts, (std::vector<std::string>{"-", "1"}));

  auto as_json = fixture_.Qn({"loc", "wdc02", "DEDICATED", "--output", "json"});
  EXPECT_EQ(as_json.status, 0);
  // Comparing the whole text also pins the indentation, the missing final newline and the
  // connection counts as numbers, where the table shows them as text.
  EXPECT_EQ(as_json.out,
            "[\n    {\n        \"router_name\": \"xcr01.wdc02\",\n        \"total_connections\": 21\n    },\n"
            "    {\n        \"router_name\": \"xcr02.wdc02\",\n        \"total_connections\": 18\n    }\n]");
}

TEST_F(CatalogueCommands, OfferingSpeedsReadsEveryPageIntoOneTable) {
  auto run = fixture_.Qn({"offering-speeds", "DEDICATED"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, Progress("Listing Offering Speeds for OFFERING TYPE:DEDICATED") +
                         Table({{"Offering Speed ID", "Link Speed (Mbps)"},
                                {"speed-1g", "1000"},
                                {"speed-2g", "2000"},
                                {"speed-5g", "5000"},
                                {"speed-10g", "10000"}}));
  auto [paths, starts] = Received();
  EXPECT_EQ(paths, std::vector<std::string>(4, "GET /v1/offering_types/DEDICATED/speeds"));
  EXPECT_EQ(starts, (std::vector<std::string>{"-", "1", "2", "3"}));

  // The other offering type has a shorter list, speed-1g and speed-10g, so this run also shows
  // that the argument selects the speeds.
  auto as_json = fixture_.Qn({"ospeeds", "DEDICATED_HOSTING", "--output", "JSON"});
  EXPECT_EQ(as_json.out,
            "[\n    {\n        \"id\": \"speed-1g\",\n        \"link_speed\": 1000\n    },\n"
            "    {\n        \"id\": \"speed-10g\",\n        \"link_speed\": 10000\n    }\n]");
}

TEST_F(CatalogueCommands, EmptyListsSaySoOrPrintAnEmptyArray) {
  // clang-format off
  struct {
    std::vector<std::string> args;
    const char* path;
    // The last case answers with "{}": a reply without the list's key must be treated like one
    // with an empty list.
    const char* body;
    std::string table_out;
  } cases[] = {
      {{"locations", "DEDICATED"}, "/v1/offering_types/DEDICATED/locations", R"({"locations":[]})",
       Progress("Listing Quillon Locations for OFFERING TYPE:DEDICATED") +
           "No Quillon locations were found for specified offering type.\n"},
      {{"location", "dal03", "DEDICATED"}, "/v1/locations/dal03/offering_types/DEDICATED", R"({"cross_connect_routers":[]})",
       Progress("Fetching information for Location:dal03 and OFFERING TYPE:DEDICATED") +
           "No locations were found for specified offering type.\n"},
      {{"offering-speeds", "DEDICATED"}, "/v1/offering_types/DEDICATED/speeds", "{}",
       Progress("Listing Offering Speeds for OFFERING TYPE:DEDICATED") +
           "No offering speeds were found for specified offering type.\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The count of 2 covers both runs of the case, the table and the JSON one. The body names no
    // next page, so each run sends a single request.
    AddFault({{"path", c.path}, {"count", 2}, {"status", 200}, {"body", c.body}});
    auto table = fixture_.Qn(c.args);
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out, c.table_out);
    // A copy, since the case is const and the JSON run needs two more arguments.
    auto args = c.args;
    args.insert(args.end(), {"--output", "json"});
    auto as_json = fixture_.Qn(args);
    EXPECT_EQ(as_json.status, 0) << as_json.err;
    // JSON output for an empty list is exactly "[]", without the progress line or the sentence
    // that the table run prints, so a script can still parse it.
    EXPECT_EQ(as_json.out, "[]") << c.path;
  }
}

TEST_F(CatalogueCommands, ServiceErrorsAreReportedOnBothStreams) {
  // clang-format off
  struct {
    std::vector<std::string> args;
    std::string progress;
    // The service's own code, message and target, as printed on the output stream; the target is
    // offering_type for an unknown type and name for an unknown location.
    std::string error;
    // The command's one-line summary, which goes to the error stream.
    const char* failed_line;
  } cases[] = {
      {{"locations", "FOO"}, Progress("Listing Quillon Locations for OFFERING TYPE:FOO"),
       "Error code: offering_type_not_found\nError message: Unknown offering type 'FOO'; use DEDICATED or "
       "DEDICATED_HOSTING\nError target name: offering_type, type: parameter\n",
       "Failed to list Quillon locations for the given offering type."},
      {{"offering-speeds", "FOO"}, Progress("Listing Offering Speeds for OFFERING TYPE:FOO"),
       "Error code: offering_type_not_found\nError message: Unknown offering type 'FOO'; use DEDICATED or "
       "DEDICATED_HOSTING\nError target name: offering_type, type: parameter\n",
       "Failed to list offering speeds for the offering type."},
      {{"location", "nowhere", "DEDICATED"},
       Progress("Fetching information for Location:nowhere and OFFERING TYPE:DEDICATED"),
       "Error code: location_not_found\nError message: No location 'nowhere' offers DEDICATED\n"
       "Error target name: name, type: parameter\n",
       "Failed to retrieve information for the given location."},
  };
  // clang-format on
  for (const auto& c : cases) {
    auto run = fixture_.Qn(c.args);
    EXPECT_EQ(run.status, 1);
    // The trace ID is masked because its value is not known in advance; the rest of the output is
    // compared exactly, including the blank lines at the end.
    EXPECT_EQ(MaskTrace(run.out), c.progress + "FAILED\n" + c.error + "Trace ID: TRACE\n\n\n");
    EXPECT_EQ(run.err, std::string("FAILED\n") + c.failed_line + "\n\n");
  }
}

TEST_F(CatalogueCommands, AFailureOnALaterPagePrintsNothingOfTheEarlierOnes) {
  // Skipping 2 lets the first two pages through, so the 500 meets the third request, when speed-1g
  // and speed-2g have already arrived.
  AddFault({{"path", "/v1/offering_types/DEDICATED/speeds"}, {"skip", 2}, {"status", 500},
            {"body", R"({"errors":[{"code":"internal_error","message":"Catalogue store down"}],"trace":"t-2"})"}});
  auto run = fixture_.Qn({"offering-speeds", "DEDICATED"});
  EXPECT_EQ(run.status, 1);
  // Neither of the speeds already read may appear, which means rows are held back until the last
  // page is in. The trace is fixed by the body above, so it needs no masking.
  EXPECT_EQ(run.out, Progress("Listing Offering Speeds for OFFERING TYPE:DEDICATED") +
                         "FAILED\nError code: internal_error\nError message: Catalogue store down\nTrace ID: t-2\n\n\n");
  EXPECT_EQ(run.err, "FAILED\nFailed to list offering speeds for the offering type.\n\n");
  // The failed request is the last one: it is not repeated, and the fourth page is not asked for.
  EXPECT_EQ(Received().second, (std::vector<std::string>{"-", "1", "2"}));
}

TEST_F(CatalogueCommands, UsageErrorsNameTheArguments) {
  struct {
    std::vector<std::string> args;
    // Too few and too many arguments give the same message, so both are listed for locations and
    // location.
    const char* message;
  } cases[] = {
      {{"locations"}, "OFFERING_TYPE is required."},
      {{"locations", "DEDICATED", "extra"}, "OFFERING_TYPE is required."},
      {{"location", "dal03"}, "NAME and OFFERING_TYPE are required."},
      {{"loc", "dal03", "DEDICATED", "x"}, "NAME and OFFERING_TYPE are required."},
      {{"offering-speeds"}, "OFFERING TYPE is required."},
  };
  for (const auto& c : cases) {
    auto run = fixture_.Qn(c.args);
    // Status 2 marks a usage error, where a failure reported by the service gives 1.
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_EQ(run.err, std::string("FAILED\nIncorrect Usage: ") + c.message + "\n\n");
    // The command's help goes to the output stream, while the reason stays alone on the error
    // stream.
    EXPECT_TRUE(run.out.starts_with("NAME:\n")) << run.out;
  }
  // Checked after the loop, so it covers all five runs: the argument count is refused before
  // anything is sent.
  EXPECT_TRUE(fixture_.sandbox().requests().empty());
}

}  // namespace
}  // namespace qn::testing
