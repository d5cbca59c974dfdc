// The host's two configuration files as written: every key in its place,
// read and written through one table per record, so that a file in the
// written form reads and writes back byte for byte.
#include <gtest/gtest.h>

#include "sdk/config/cf_config_data.h"
#include "sdk/config/qr_config_data.h"
#include "sdk/json/writer.h"

namespace qn::sdk::config {
namespace {

// Serves as input and as expected output, so key order, indentation and the missing final newline
// all count. A new field of the record has to be added here at the place where it is written.
// AsyncTimeout is 2^64 - 1, which only an unsigned 64-bit field can hold, and the limits of -1
// need signed ones.
constexpr const char* kFullSideFile = R"({
  "ConfigVersion": 3,
  "Target": "https://api.cf",
  "APIVersion": "2.1",
  "AuthorizationEndpoint": "https://login.cf",
  "LoggregatorEndpoint": "wss://log.cf",
  "DopplerEndpoint": "wss://doppler.cf",
  "UaaEndpoint": "https://uaa.cf",
  "RoutingAPIEndpoint": "https://routing.cf",
  "AccessToken": "bearer a",
  "RefreshToken": "r",
  "UAAOAuthClient": "cf",
  "UAAOAuthClientSecret": "",
  "SSHOAuthClient": "ssh-proxy",
  "OrganizationFields": {
    "GUID": "o1",
    "Name": "org",
    "QuotaDefinition": {
      "guid": "q1",
      "name": "default",
      "memory_limit": 10240,
      "instance_memory_limit": -1,
      "total_routes": 1000,
      "total_services": -1,
      "non_basic_services_allowed": true,
      "app_instance_limit": 25
    }
  },
  "SpaceFields": {
    "GUID": "s1",
    "Name": "dev",
    "AllowSSH": true
  },
  "SSLDisabled": false,
  "AsyncTimeout": 18446744073709551615,
  "Trace": "true",
  "ColorEnabled": "false",
  "Locale": "de_DE",
  "PluginRepos": [
    {
      "Name": "CF-Community",
      "URL": "https://plugins.cloudfoundry.org"
    }
  ],
  "MinCLIVersion": "6.0.0",
  "MinRecommendedCLIVersion": "6.1.0"
})";

// The numbers sit at the edges of their types: UpdateCheckInterval is 2^63 - 1, the largest signed
// 64-bit value, and HTTPTimeout is negative. The intervals are in nanoseconds, so 3600000000000 is
// one hour. The empty PluginRepos must come back as [] and not as null.
constexpr const char* kFullMainFile = R"({
  "APIEndpoint": "https://cloud.example",
  "ConsoleEndpoint": "https://console.example",
  "CloudType": "public",
  "CloudName": "zefra",
  "Region": "eu-de",
  "RegionID": "r1",
  "IAMEndpoint": "https://iam.example",
  "IAMToken": "Bearer t",
  "IAMRefreshToken": "rt",
  "Account": {
    "GUID": "a1",
    "Name": "acc",
    "Owner": "me"
  },
  "ResourceGroup": {
    "GUID": "g1",
    "Name": "default",
    "State": "ACTIVE",
    "Default": true,
    "QuotaID": "q"
  },
  "PAXETargeted": true,
  "PAXEEnvID": "p",
  "PluginRepos": [],
  "SSLDisabled": true,
  "Locale": "ja_JP",
  "Trace": "/tmp/trace",
  "ColorEnabled": "true",
  "HTTPTimeout": -30,
  "CLIInfoEndpoint": "https://info.example",
  "CheckCLIVersionDisabled": true,
  "UsageStatsDisabled": true,
  "SDKVersion": "0.3.0",
  "UpdateCheckInterval": 9223372036854775807,
  "UpdateRetryCheckInterval": -1,
  "UpdateNotificationInterval": 3600000000000
})";

// Decoding and encoding are checked together: a key that either direction drops, renames or moves
// shows up as a difference in the text.
TEST(ConfigFileForms, FilesInTheWrittenFormReadAndWriteBackByteForByte) {
  CFConfigData side;
  ASSERT_TRUE(DecodeCFConfig(kFullSideFile, side));
  EXPECT_EQ(qn::sdk::json::Write(EncodeCFConfig(side), 2).value(), kFullSideFile);

  QRConfigData main;
  ASSERT_TRUE(DecodeQRConfig(kFullMainFile, main));
  EXPECT_EQ(qn::sdk::json::Write(EncodeQRConfig(main), 2).value(), kFullMainFile);
}

// The quick decode gives the record the full one gives, and gives none for
// every file the full decode refuses or might read otherwise.
TEST(ConfigFileForms, TheQuickDecodeGivesTheFullRecordOrNone) {
  std::string session = kFullMainFile;
  // Any 18-digit number fits in a signed 64-bit integer, while one of 19 digits may not. The 19
  // passed to replace is the length of the old number; if that number changes in the file text,
  // find returns npos and replace throws.
  session.replace(session.find("9223372036854775807"), 19, "922337203685477580");  // 19 digits: left to the full parser
  const struct {
    std::string content;
    // True where the quick decode must give a record: keys in another letter case, unknown members
    // at any depth and null for a known key are all accepted. False covers files the full decode
    // refuses, but also kFullMainFile, which it reads well.
    bool quick;
  } cases[] = {
      {session, true},
      {kFullMainFile, false},
      {"{}", true},
      {R"({"locale":"de_DE","Unknown":[1,{"a":[null,"x"]}],"Account":null,"Trace":null})", true},
      {R"({"PluginRepos":[{"Name":"r","URL":"u"}],"ResourceGroup":{"Default":false,"Extra":{"n":1}}})", true},
      {"", false},
      {"[]", false},
      {R"("config")", false},
      {R"({"Locale":"ja_JP")", false},
      {R"({"HTTPTimeout":"30"})", false},
      {R"({"HTTPTimeout":30.5})", false},
      {R"({"HTTPTimeout":4294967296})", false},
      {R"({"ResourceGroup":{"Default":"yes"}})", false},
      {R"({"PluginRepos":{"Name":"x"}})", false},
      {R"({"PluginRepos":[{"Name":5}]})", false},
      {R"({"Account":"a"})", false},
      {R"({"Locale":"ja_JP","locale":"de_DE","Locale":"fr_FR"})", false},  // one field, several members
      {"{\"CloudName\":\"\xff\"}", false},                                 // left to the full parser
  };
  for (const auto& c : cases) {
    std::optional<QRConfigData> quick = DecodeQRConfigQuickly(c.content);
    EXPECT_EQ(quick.has_value(), c.quick) << c.content;
    if (!quick) continue;
    QRConfigData full;
    ASSERT_TRUE(DecodeQRConfig(c.content, full)) << c.content;
    // Compared in encoded form, so that all the keys which are written take part, nested ones
    // included.
    EXPECT_EQ(EncodeQRConfig(*quick), EncodeQRConfig(full)) << c.content;
  }
}

TEST(ConfigFileForms, AnEmptyQuotaGuidIsLeftOutAndTheVersionWrittenIsThree) {
  CFConfigData side;
  // Set to 0 on purpose, so the 3 below can only come from the encoder.
  side.ConfigVersion = 0;
  auto written = EncodeCFConfig(side);
  EXPECT_EQ(written["ConfigVersion"], 3);
  // Without an indent, Write gives one compact line. The quota's guid is dropped when empty, but
  // its empty name and zero limits are still written.
  EXPECT_EQ(qn::sdk::json::Write(written["OrganizationFields"]).value(),
            R"({"GUID":"","Name":"","QuotaDefinition":{"name":"","memory_limit":0,"instance_memory_limit":0,)"
            R"("total_routes":0,"total_services":0,"non_basic_services_allowed":false,"app_instance_limit":0}})");
  // A list that was never set is written as null, which is distinct from the [] of an emptied one.
  EXPECT_EQ(written["PluginRepos"], nullptr);
}

}  // namespace
}  // namespace qn::sdk::config
