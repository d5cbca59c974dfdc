// qn-cli run as the host runs it: metadata mode, help, usage errors and the
// exit statuses of a run without a session.
#include <filesystem>

#include <gtest/gtest.h>

#include "support/process.h"

namespace qn::testing {
namespace {

// The whole metadata document, byte for byte (it ends without a line break).
// clang-format off
const std::string kMetadata =
    R"json({"Name":"qn-cli","Aliases":null,"Version":{"Major":0,"Minor":1,"Build":3},"MinCliVersion":{"Major":0,"Minor":13,"Build":1},"Namespaces":[{"ParentName":"","Name":"qn","Aliases":null,"Description":"Manage Quillon","Stage":""}],"Commands":[)json"
    R"json({"Namespace":"qn","Name":"completion-notice","Alias":"cn","Aliases":null,"Description":"Download Completion Notice for a specified gateway","Usage":"${COMMAND_NAME} qn completion-notice GATEWAY_ID","Flags":[{"Name":"file","Description":"Output Directory Path","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"completion-notice-update","Alias":"cnu","Aliases":null,"Description":"Update Completion Notice for a specified gateway","Usage":"${COMMAND_NAME} qn completion-notice-update GATEWAY_ID","Flags":[{"Name":"i","Description":"Input Directory Path","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"gateway","Alias":"gw","Aliases":null,"Description":"View details of a Gateway","Usage":"${COMMAND_NAME} qn gateway GATEWAY_ID [--output format]","Flags":[{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"gateway-create","Alias":"gwc","Aliases":null,"Description":"Create a Gateway","Usage":"${COMMAND_NAME} qn gateway-create GATEWAY_NAME --bgp-asn BGP_ASN --cross-connect-router CROSS_CONNECT_ROUTER  --location-name LOCATION_NAME --speed-mbps SPEED_MBPS --type TYPE [--global] [--metered] [--bgp-base-cidr BGP_IP_CIDR] [--bgp-zefra-cidr BGP_ZEFRA_CIDR] [--bgp-cer-cidr BGP_CER_CIDR] [--resource-group-id RESOURCE_GROUP_ID] [--carrier-name CARRIER_NAME] [--customer-name CUSTOMER_NAME] [--output format]","Flags":[{"Name":"bgp-asn","Description":"Gateway BGP-ASN","HasValue":true,"Hidden":false},{"Name":"cross-connect-router","Description":"Gateway Cross Connect Router","HasValue":true,"Hidden":false},{"Name":"global","Description":"Gateways with global routing can connect to network outside their region. Set to false by default","HasValue":false,"Hidden":false},{"Name":"location-name","Description":"Gateway location","HasValue":true,"Hidden":false},{"Name":"metered","Description":"Metered billing option. Set to false by default","HasValue":false,"Hidden":false},{"Name":"speed-mbps","Description":"Speed of the Gateway in mbps","HasValue":true,"Hidden":false},{"Name":"type","Description":"Type of the Gateway. Only DEDICATED is supported.","HasValue":true,"Hidden":false},{"Name":"bgp-base-cidr","Description":"BGP base CIDR","HasValue":true,"Hidden":false},{"Name":"bgp-zefra-cidr","Description":"BGP Zefra CIDR","HasValue":true,"Hidden":false},{"Name":"bgp-cer-cidr","Description":"BGP customer edge router CIDR","HasValue":true,"Hidden":false},{"Name":"resource-group-id","Description":"Resource group ID for this resource. If unspecified, the account's default resource group is used","HasValue":true,"Hidden":false},{"Name":"carrier-name","Description":"Gateway CARRIER NAME","HasValue":true,"Hidden":false},{"Name":"customer-name","Description":"Gateway CUSTOMER NAME","HasValue":true,"Hidden":false},{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"gateway-delete","Alias":"gwd","Aliases":null,"Description":"Delete a Gateway","Usage":"${COMMAND_NAME} qn gateway-delete GATEWAY_ID","Flags":[{"Name":"force, f","Description":"Force the operation without confirmation","HasValue":false,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"gateway-update","Alias":"gwu","Aliases":null,"Description":"Update a Gateway","Usage":"${COMMAND_NAME} qn gateway-update GATEWAY_ID [--global VALUE] [--name NAME] [--speed-mbps SPEED_MBPS] [--loa-reject-reason LOA_REJECT_REASON] [--operational-status OPERATION_STATUS] [--output format]","Flags":[{"Name":"global","Description":"Gateways with global routing can connect to network outside their region. One of true|false","HasValue":true,"Hidden":false},{"Name":"name","Description":"Name of the Gateway","HasValue":true,"Hidden":false},{"Name":"speed-mbps","Description":"Speed of the Gateway in mbps","HasValue":true,"Hidden":false},{"Name":"loa-reject-reason","Description":"Reason for LOA rejection","HasValue":true,"Hidden":false},{"Name":"operational-status","Description":"Gateway Operational Status. One of loa_accepted|loa_rejected","HasValue":true,"Hidden":false},{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"gateway-wait","Alias":"gww","Aliases":null,"Description":"Wait for a Gateway to reach an operational status","Usage":"${COMMAND_NAME} qn gateway-wait GATEWAY_ID --operational-status STATUS [--timeout SECONDS] [--interval SECONDS] [--output format]","Flags":[{"Name":"operational-status","Description":"The operational status to wait for, such as awaiting_completion_notice or provisioned","HasValue":true,"Hidden":false},{"Name":"timeout","Description":"Seconds to wait before giving up, at least 1. Default 3600","HasValue":true,"Hidden":false},{"Name":"interval","Description":"Seconds between two reads, at least 1. Default 10","HasValue":true,"Hidden":false},{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"gateways","Alias":"gws","Aliases":null,"Description":"List all Gateways","Usage":"${COMMAND_NAME} qn gateways [--output format]","Flags":[{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"loa","Alias":"","Aliases":null,"Description":"Download LOA for a specified gateway","Usage":"${COMMAND_NAME} qn loa GATEWAY_ID","Flags":[{"Name":"file","Description":"Output Directory Path","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"location","Alias":"loc","Aliases":null,"Description":"Retrives location specific information for the given offering type. OFFERING_TYPE can be one of DEDICATED|DEDICATED_HOSTING.","Usage":"${COMMAND_NAME} qn location NAME OFFERING_TYPE [--output format]","Flags":[{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"locations","Alias":"locs","Aliases":null,"Description":"Lists locations for Quillon offering type. OFFERING_TYPE can be one of DEDICATED|DEDICATED_HOSTING.","Usage":"${COMMAND_NAME} qn locations OFFERING_TYPE [--output format]","Flags":[{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"offering-speeds","Alias":"ospeeds","Aliases":null,"Description":"List all Offering Speeds for an offering type. OFFERING_TYPE can be one of DEDICATED|DEDICATED_HOSTING","Usage":"${COMMAND_NAME} qn offering-speeds OFFERING_TYPE [--output format]","Flags":[{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"virtual-connection","Alias":"vc","Aliases":null,"Description":"View details of a Virtual Connection","Usage":"${COMMAND_NAME} qn virtual-connection GATEWAY_ID VIRTUAL_CONNECTION_ID [--output format]","Flags":[{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"virtual-connection-create","Alias":"vcc","Aliases":null,"Description":"Create a Virtual Connection","Usage":"${COMMAND_NAME} qn virtual-connection-create GATEWAY_ID --type TYPE --network-id NETWORK_ID --name VIRTUAL_CONNECTION_NAME [--output format]","Flags":[{"Name":"type","Description":"Virtual Connection Type. One of classic|vpc","HasValue":true,"Hidden":false},{"Name":"network-id","Description":"ID of the Network. Not Required for type Classic.","HasValue":true,"Hidden":false},{"Name":"name","Description":"Name of the Virtual Connection","HasValue":true,"Hidden":false},{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"virtual-connection-delete","Alias":"vcd","Aliases":null,"Description":"Delete a Virtual Connection","Usage":"${COMMAND_NAME} qn virtual-connection-delete GATEWAY_ID VIRTUAL_CONNECTION_ID","Flags":[{"Name":"force, f","Description":"Force the operation without confirmation","HasValue":false,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"virtual-connection-update","Alias":"vcu","Aliases":null,"Description":"Updates a Virtual Connection","Usage":"${COMMAND_NAME} qn virtual-connection-update GATEWAY_ID VIRTUAL_CONNECTION_ID [--name NAME] [--status STATUS] [--output format]","Flags":[{"Name":"name","Description":"Name of the Virtual Connection","HasValue":true,"Hidden":false},{"Name":"status","Description":"Virtual Connection Status. One of attached|rejected","HasValue":true,"Hidden":false},{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"virtual-connection-wait","Alias":"vcw","Aliases":null,"Description":"Wait for a Virtual Connection to reach a status","Usage":"${COMMAND_NAME} qn virtual-connection-wait GATEWAY_ID VIRTUAL_CONNECTION_ID --status STATUS [--timeout SECONDS] [--interval SECONDS] [--output format]","Flags":[{"Name":"status","Description":"The status to wait for. One of pending|attached|approval_pending|rejected|expired|deleting|detached_by_network_pending|detached_by_network","HasValue":true,"Hidden":false},{"Name":"timeout","Description":"Seconds to wait before giving up, at least 1. Default 3600","HasValue":true,"Hidden":false},{"Name":"interval","Description":"Seconds between two reads, at least 1. Default 10","HasValue":true,"Hidden":false},{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"virtual-connections","Alias":"vcs","Aliases":null,"Description":"List all Virtual Connections","Usage":"${COMMAND_NAME} qn virtual-connections GATEWAY_ID [--output format]","Flags":[{"Name":"output","Description":"Specify Output Format. Only JSON is supported.","HasValue":true,"Hidden":false}],"Hidden":false,"Stage":""},)json"
    R"json({"Namespace":"qn","Name":"help","Alias":"h","Aliases":null,"Description":"Show help","Usage":"${COMMAND_NAME} qn help [COMMAND]","Flags":[],"Hidden":false,"Stage":""}])json"
    R"json(,"SDKVersion":{"Major":0,"Minor":3,"Build":0},"DelegateBashCompletion":false})json";
// clang-format on

class QnCli : public ::testing::Test {
 protected:
  ProcessResult Run(const std::vector<std::string>& args, const std::string& cli_name = "zefracloud") {
    ProcessOptions options;
    options.env = {{"HOME", home_.path()}, {"PATH", "/usr/bin:/bin"}};
    if (!cli_name.empty()) options.env["ZEFRACLOUD_CLI"] = cli_name;
    options.cwd = home_.path();
    return RunProcess(BinPath("qn-cli"), args, options);
  }
  bool HomeIsEmpty() const { return std::filesystem::is_empty(home_.path()); }
  // A run reads the host's configuration, and reading creates the host's
  // default files when the host has never written them; nothing else.
  bool HomeHoldsOnlyTheHostConfiguration() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.path())) {
      if (entry.is_directory()) continue;
      std::string name = std::filesystem::relative(entry.path(), home_.path()).string();
      if (name != ".tesmor/config.json" && name != ".tesmor/.cf/config.json") return false;
    }
    return true;
  }

  TempDir home_;
};

TEST_F(QnCli, SendMetadataPrintsTheDocumentAndWritesNothing) {
  ProcessResult result = Run({"SendMetadata"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kMetadata);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(HomeIsEmpty());
}

TEST_F(QnCli, OtherFormsOfSendMetadataTakeTheRunPath) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"SendMetadata", "x"}, {"sendmetadata"}}) {
    ProcessResult result = Run(args);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "No help topic for '" + args[0] + "'\n");
  }
}

const char kOverview[] =
    "NAME:\n"
    "   zefracloud qn - Manage Quillon CLI\n"
    "USAGE:\n"
    "   zefracloud qn command [arguments...] [command options]\n"
    "\n"
    "COMMANDS:\n"
    "   completion-notice, cn            Download Completion Notice for a specified gateway\n"
    "   completion-notice-update, cnu    Update Completion Notice for a specified gateway\n"
    "   gateway, gw                      View details of a Gateway\n"
    "   gateway-create, gwc              Create a Gateway\n"
    "   gateway-delete, gwd              Delete a Gateway\n"
    "   gateway-update, gwu              Update a Gateway\n"
    "   gateway-wait, gww                Wait for a Gateway to reach an operational status\n"
    "   gateways, gws                    List all Gateways\n"
    "   loa                              Download LOA for a specified gateway\n"
    "   location, loc                    Retrives location specific information for the given offering type. "
    "OFFERING_TYPE can be one of DEDICATED|DEDICATED_HOSTING.\n"
    "   locations, locs                  Lists locations for Quillon offering type. OFFERING_TYPE can be one of "
    "DEDICATED|DEDICATED_HOSTING.\n"
    "   offering-speeds, ospeeds         List all Offering Speeds for an offering type. OFFERING_TYPE can be one of "
    "DEDICATED|DEDICATED_HOSTING\n"
    "   virtual-connection, vc           View details of a Virtual Connection\n"
    "   virtual-connection-create, vcc   Create a Virtual Connection\n"
    "   virtual-connection-delete, vcd   Delete a Virtual Connection\n"
    "   virtual-connection-update, vcu   Updates a Virtual Connection\n"
    "   virtual-connection-wait, vcw     Wait for a Virtual Connection to reach a status\n"
    "   virtual-connections, vcs         List all Virtual Connections\n"
    "   help, h                          Show help\n"
    "   \n"
    "Enter 'zefracloud qn help [command]' for more information about a command.\n"
    "\n";

TEST_F(QnCli, OverviewWithoutArgumentsAndWithoutLogin) {
  ProcessResult result = Run({});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kOverview);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(HomeHoldsOnlyTheHostConfiguration());
}

TEST_F(QnCli, PlaceholderBecomesNothingWithoutACliName) {
  ProcessResult result = Run({"gateway-delete", "--help"}, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "NAME:\n    gateway-delete, gwd - Delete a Gateway\n\nUSAGE:\n     qn gateway-delete GATEWAY_ID\n\n"
            "OPTIONS:\n   --force, -f  Force the operation without confirmation\n\n");
  EXPECT_EQ(Run({"--version"}, "").out, " qn version 0.1.3\n");
}

const char kGatewaysHelp[] =
    "NAME:\n    gateways, gws - List all Gateways\n\nUSAGE:\n    zefracloud qn gateways [--output format]\n\n"
    "OPTIONS:\n   --output value  Specify Output Format. Only JSON is supported.\n\n";

TEST_F(QnCli, ExitStatusesAndMessages) {
  const std::string not_logged_in = "FAILED\nNot logged in. Use 'zefracloud login' to log in.\n\n";
  const std::string long_word(100000, 'g');
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } const cases[] = {
      {"command help switch runs no check", {"gws", "-h"}, 0, kGatewaysHelp, ""},
      {"help switch after positionals", {"gateways", "x", "--help=true"}, 0, kGatewaysHelp, ""},
      {"version switch", {"--version"}, 0, "zefracloud qn version 0.1.3\n", ""},
      {"version short form", {"-v", "gateways"}, 0, "zefracloud qn version 0.1.3\n", ""},
      {"command needs a login", {"gateways"}, 1, not_logged_in, ""},
      {"help needs a login", {"help"}, 1, not_logged_in, ""},
      {"non-ASCII argument", {"gateway", "passerelle-été-✓"}, 1, not_logged_in, ""},
      {"very long argument", {"gateway", long_word}, 1, not_logged_in, ""},
      {"empty argument", {"gateway", ""}, 1, not_logged_in, ""},
      // A close command name or alias is suggested on a line of its own.
      {"unknown first word", {"gatewayz"}, 3, "", "No help topic for 'gatewayz'\nDid you mean 'gateway'?\n"},
      {"letters swapped", {"gatwayes"}, 3, "", "No help topic for 'gatwayes'\nDid you mean 'gateways'?\n"},
      {"alias typo", {"vcz"}, 3, "", "No help topic for 'vcz'\nDid you mean 'vc'?\n"},
      {"nothing close", {"routers"}, 3, "", "No help topic for 'routers'\n"},
      {"empty first word", {""}, 3, "", "No help topic for ''\n"},
      {"non-ASCII first word", {"ゲートウェイ"}, 3, "", "No help topic for 'ゲートウェイ'\n"},
      {"very long first word", {long_word}, 3, "", "No help topic for '" + long_word + "'\n"},
      {"undeclared flag",
       {"gateways", "--bogus"},
       2,
       std::string("Incorrect Usage: flag provided but not defined: -bogus\n\n") + kGatewaysHelp + "FAILED\n",
       ""},
      {"flag typo",
       {"gateways", "--outptu", "json"},
       2,
       std::string("Incorrect Usage: flag provided but not defined: -outptu\n\n") + kGatewaysHelp + "FAILED\n",
       "Did you mean '--output'?\n"},
      {"beginning of a flag",
       {"gateways", "--out=json"},
       2,
       std::string("Incorrect Usage: flag provided but not defined: -out\n\n") + kGatewaysHelp + "FAILED\n",
       "Did you mean '--output'?\n"},
      {"value flag without value",
       {"gateways", "--output"},
       2,
       std::string("Incorrect Usage: flag needs an argument: -output\n\n") + kGatewaysHelp + "FAILED\n",
       ""},
      {"flag of another command",
       {"gateways", "--force"},
       2,
       std::string("Incorrect Usage: flag provided but not defined: -force\n\n") + kGatewaysHelp + "FAILED\n",
       ""},
      {"undeclared application flag",
       {"-x"},
       2,
       std::string("Incorrect Usage. flag provided but not defined: -x\n\n") + kOverview + "FAILED\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProcessResult result = Run(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

TEST_F(QnCli, FlagErrorsOfTheDeleteCommand) {
  const std::string help =
      "NAME:\n    gateway-delete, gwd - Delete a Gateway\n\nUSAGE:\n    zefracloud qn gateway-delete GATEWAY_ID\n\n"
      "OPTIONS:\n   --force, -f  Force the operation without confirmation\n\n";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } const cases[] = {
      {{"gwd", "ID", "--force", "-f"}, "Cannot use two forms of the same flag: f force"},
      {{"gwd", "ID", "--force=maybe"}, "invalid boolean value \"maybe\" for -force: parse error"},
      {{"gwd", "ID", "-f=é"}, "invalid boolean value \"é\" for -f: parse error"},
  };
  for (const auto& c : cases) {
    ProcessResult result = Run(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "Incorrect Usage: " + c.message + "\n\n" + help + "FAILED\n");
    EXPECT_EQ(result.err, "");
  }
  EXPECT_TRUE(HomeHoldsOnlyTheHostConfiguration());
}

}  // namespace
}  // namespace qn::testing
