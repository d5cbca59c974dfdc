// One run of the plugin per language: with the host configured for a locale
// (`zefracloud config --locale L`), the list, the detail view, the help, the
// usage errors and a service failure all speak that language, with filled
// values unchanged, and so do the host's result words. Runs for every
// catalogue in resources/i18n/plugin.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sdk/i18n/fill_template.h"
#include "support/service_command_fixture.h"

namespace qn::testing {
namespace {

namespace fs = std::filesystem;

// Takes the locale from the file name by cutting the nine characters of ".all.json":
// "de_DE.all.json" has 14, which leaves "de_DE". Other files are passed over. The sort is needed
// because directory_iterator gives no fixed order, and the order of the test parameters should not
// vary between machines.
std::vector<std::string> Locales() {
  std::vector<std::string> locales;
  for (const auto& file : fs::directory_iterator(SourcePath("resources/i18n/plugin"))) {
    const std::string name = file.path().filename().string();
    if (name.ends_with(".all.json")) locales.push_back(name.substr(0, name.size() - 9));
  }
  std::sort(locales.begin(), locales.end());
  return locales;
}

// The texts of one catalogue, read the way the store reads them.
class Catalogue {
 public:
  // `set` picks the folder below resources/i18n, so the same class reads the plugin's texts and
  // the shared layer's ("sdk"). A missing file or a malformed entry makes the parse or at() throw,
  // which fails the test.
  explicit Catalogue(const std::string& locale, const std::string& set = "plugin") {
    std::ifstream in(SourcePath("resources/i18n/" + set + "/" + locale + ".all.json"));
    for (const auto& entry : nlohmann::json::parse(in)) {
      const std::string text = entry.at("translation");
      // For a repeated id the last non-empty text wins; an empty one is stored only if the id has
      // no entry yet. The texts "", "x", "" for one id leave "x", and "x", "y" leave "y".
      if (!text.empty() || !texts_.contains(entry.at("id"))) texts_[entry.at("id")] = text;
    }
  }
  // Looks up the id with its placeholders still unfilled and fills them afterwards. An id without
  // an entry is used as its own text, so a missing translation shows up as English and not as an
  // error.
  std::string T(const std::string& id, const sdk::i18n::TemplateData& data = {}) const {
    auto found = texts_.find(id);
    return sdk::i18n::FillTemplate(found == texts_.end() ? id : found->second, data);
  }

 private:
  std::map<std::string, std::string> texts_;
};

// WithParamInterface adds the locale parameter to a fixture that exists already, so GetParam() and
// `fixture_` are both at hand in the test.
class InEveryLanguage : public ServiceCommandFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(InEveryLanguage, ListDetailHelpUsageErrorAndFailure) {
  const std::string locale = GetParam();
  const Catalogue catalogue(locale);
  const auto configured = fixture_.Host({"config", "--locale", locale});
  ASSERT_EQ(configured.status, 0);
  // The confirmation comes from the "sdk" set, not the plugin's, and is already in the language
  // that this very command has just set.
  EXPECT_EQ(configured.out, Catalogue(locale, "sdk").T("OK") + "\n");

  client::models::PostGatewaysBody body;
  // The percent sign has to come out unchanged in the list; a name that was treated as a format
  // string would not.
  body.Name = "gw-100%";
  body.BgpAsn = 64501;
  body.LocationName = "dal03";
  body.SpeedMbps = 1000;
  body.Type = "DEDICATED";
  ASSERT_TRUE(fixture_.sandbox().state().CreateGateway(body));
  const auto gateway = fixture_.sandbox().state().ListGateways().front();
  const sdk::i18n::TemplateData who{{"AccountName", fixture_.sandbox().tokens().account().name},
                                    {"Username", "developer@example.com"}};

  // T() falls back to the English id, so without this check a catalogue lacking the entry would
  // let the comparisons below pass on English output.
  const std::string listing = "Listing Gateways under account {{.AccountName}} as user {{.Username}}...";
  if (locale != "en_US") {
    EXPECT_NE(catalogue.T(listing, who), sdk::i18n::FillTemplate(listing, who));
  }

  auto list = fixture_.Qn({"gateways"});
  EXPECT_EQ(list.status, 0) << list.err;
  // rfind with position 0 can match only at the start, so this means "begins with": the progress
  // line, then at once the header with its first column.
  EXPECT_EQ(list.out.rfind(catalogue.T(listing, who) + "\n" + catalogue.T("GatewayID"), 0), 0u) << list.out;
  EXPECT_NE(list.out.find(catalogue.T("Location Long Name")), std::string::npos) << list.out;
  EXPECT_NE(list.out.find(gateway.Name), std::string::npos) << list.out;

  auto detail = fixture_.Qn({"gateway", gateway.ID});
  EXPECT_EQ(detail.status, 0) << detail.err;
  // Copies the account and user and adds the id, as the detail view's sentence needs all three
  // values.
  sdk::i18n::TemplateData which = who;
  which["GatewayID"] = gateway.ID;
  EXPECT_EQ(detail.out.rfind(catalogue.T("Listing Gateway for GatewayID:{{.GatewayID}} under account "
                                         "{{.AccountName}} as user {{.Username}}...", which), 0), 0u) << detail.out;
  for (const char* label : {"Completion Notice Reject Reason", "Cloud Resource Name", "Speed(mbps)"})
    EXPECT_NE(detail.out.find(catalogue.T(label)), std::string::npos) << label << "\n" << detail.out;
  // The labels are translated; the values yes and no stay English in every language.
  for (const auto& [label, value] : {std::pair{"Global", gateway.Global}, std::pair{"Metered", gateway.Metered}}) {
    // The newline before and the blank after tie the match to a row that starts with the complete
    // label, not to the same word inside another row.
    const size_t line = detail.out.find("\n" + catalogue.T(label) + " ");
    ASSERT_NE(line, std::string::npos) << label << "\n" << detail.out;
    // `line` is the index of the newline before the row. With it at 10 and the next newline at 30,
    // the row starts at 11 and has 30 - 10 - 1 = 19 characters.
    const std::string row = detail.out.substr(line + 1, detail.out.find('\n', line + 1) - line - 1);
    // The row has to end with the value and three blanks of padding, so a translated yes or no
    // fails here.
    EXPECT_TRUE(row.ends_with(std::string(" ") + (value ? "yes" : "no") + "   ")) << row;
  }

  auto help = fixture_.Qn({"gateways", "-h"});
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"NAME:", "List all Gateways", "USAGE:", "OPTIONS:",
                           "Specify Output Format. Only JSON is supported."})
    EXPECT_NE(help.out.find(catalogue.T(text)), std::string::npos) << text << "\n" << help.out;

  auto usage = fixture_.Qn({"gateway"});
  EXPECT_EQ(usage.status, 2);
  // Two templates are nested: the inner sentence is translated and filled first, then goes as the
  // error into the outer one. The message is expected on stderr, the command's help on stdout.
  const std::string message = catalogue.T("{{.Input}} is required.", {{"Input", "GATEWAY_ID"}});
  EXPECT_NE(usage.err.find(catalogue.T("Incorrect Usage: {{.Error}}", {{"Error", message}})), std::string::npos)
      << usage.err;
  EXPECT_NE(usage.out.find(catalogue.T("View details of a Gateway")), std::string::npos) << usage.out;

  // One missing flag, and two missing arguments: the sentences hold for one
  // flag as for many, and the names are joined in the language's own words.
  const std::pair<std::vector<std::string>, std::string> usage_errors[] = {
      {{"virtual-connection-create", "gw", "--type", "vpc", "--name", "n"},
       catalogue.T("Options {{.Flags}} are missing.", {{"Flags", "'--network-id'"}})},
      {{"location", "dal03"},
       catalogue.T("{{.First}} and {{.Second}} are required.", {{"First", "NAME"}, {"Second", "OFFERING_TYPE"}})},
  };
  std::vector<ProcessResult> more_usage;
  for (const auto& [args, message] : usage_errors) {
    // The result is kept for the scan at the end of the test. The reference is good only within
    // this round, because the next emplace_back may move the vector's elements.
    const auto& run = more_usage.emplace_back(fixture_.Qn(args));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(catalogue.T("Incorrect Usage: {{.Error}}", {{"Error", message}})), std::string::npos)
        << run.err;
    // The English joining word must be gone in other languages; in en_US it is a proper part of
    // the sentence with two names.
    if (locale != "en_US") {
      EXPECT_EQ(run.err.find(" and "), std::string::npos) << run.err;
    }
  }

  // A service error: its labels are translated, its values shown as sent.
  AddFault({{"path", "/v1/gateways/no-such-gateway"},
            {"status", 404},
            {"body", R"({"errors":[{"code":"not_found","message":"Gateway not found",)"
                     R"("target":{"name":"id","type":"parameter"},"more_info":"https://docs.example.com/qn"}],)"
                     R"("trace":"t-1"})"}});
  auto failure = fixture_.Qn({"gateway", "no-such-gateway"});
  EXPECT_EQ(failure.status, 1);
  auto data = who;
  data["GatewayID"] = "no-such-gateway";
  // Compares the whole output, so the order of the lines, the blank lines at the end and the
  // absence of extra text are all fixed. It also pins the failure report to stdout.
  EXPECT_EQ(failure.out,
            catalogue.T("Listing Gateway for GatewayID:{{.GatewayID}} under account {{.AccountName}} as user "
                        "{{.Username}}...",
                        data) +
                "\n" + catalogue.T("FAILED") + "\n" + catalogue.T("Error code: {{.Code}}", {{"Code", "not_found"}}) +
                "\n" + catalogue.T("Error message: {{.Message}}", {{"Message", "Gateway not found"}}) + "\n" +
                catalogue.T("Error target name: {{.Name}}, type: {{.Type}}", {{"Name", "id"}, {"Type", "parameter"}}) +
                "\n" + catalogue.T("For more details, refer to: {{.URL}}", {{"URL", "https://docs.example.com/qn"}}) +
                "\n" + catalogue.T("Trace ID: {{.Trace}}", {{"Trace", "t-1"}}) + "\n\n\n");
  // The comparison above would accept English labels if the catalogue lacked them, as T() returns
  // the id then; this check does not.
  if (locale != "en_US") {
    for (const char* english : {"Error code", "Error message", "Error target", "For more details", "Trace ID"})
      EXPECT_EQ(failure.out.find(english), std::string::npos) << english << "\n" << failure.out;
  }

  // Pointers into `more_usage` are taken only now that it no longer grows, so they stay valid
  // through the loop.
  std::vector<const ProcessResult*> runs{&list, &detail, &help, &usage, &failure};
  for (const auto& run : more_usage) runs.push_back(&run);
  for (const auto* run : runs) {
    for (const std::string* stream : {&run->out, &run->err}) {
      // Both streams of all seven runs are scanned for "<no value>", the text Go templates print
      // for a missing value, and for placeholders left unfilled.
      EXPECT_EQ(stream->find("<no value>"), std::string::npos) << *stream;
      EXPECT_EQ(stream->find("{{"), std::string::npos) << *stream;
    }
  }
}

// The generator names each test after its locale instead of a number. GoogleTest allows only
// letters, digits and underscores there, so "de_DE" works while a file name with a hyphen would
// not.
INSTANTIATE_TEST_SUITE_P(Catalogues, InEveryLanguage, ::testing::ValuesIn(Locales()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qn::testing

namespace qn::testing {
namespace {

// With no locale in the host, the plugin follows the system's while the
// shared layer's texts ("OK") stay English.
class SystemLocale : public ServiceCommandFixture {};

TEST_F(SystemLocale, ThePluginFollowsItAndTheSdkDoesNot) {
  if (!std::filesystem::exists(SourcePath("resources/i18n/plugin/de_DE.all.json")))
    GTEST_SKIP() << "no German catalogue";
  const Catalogue german("de_DE");
  client::models::PostGatewaysBody body;
  body.Name = "gw1";
  body.BgpAsn = 64501;
  body.LocationName = "dal03";
  body.SpeedMbps = 1000;
  body.Type = "DEDICATED";
  ASSERT_TRUE(fixture_.sandbox().state().CreateGateway(body));
  const std::string id = fixture_.sandbox().state().ListGateways().front().ID;

  ProcessOptions options;
  options.env = fixture_.Env();
  // Set after the fixture's environment is copied, so it replaces any LANG in it. No locale was
  // configured in the host, which leaves this variable to decide the language.
  options.env["LANG"] = "de_DE.UTF-8";
  auto run = RunProcess(BinPath("zefracloud"), {"qn", "gateway-delete", id, "-f"}, options);
  EXPECT_EQ(run.status, 0) << run.err;
  // One search covers both halves of the rule: the English "OK" on a line of its own, followed
  // directly by the German sentence with the id filled in.
  EXPECT_NE(run.out.find("\nOK\n" + german.T("Gateway {{.GatewayID}} is deleted.", {{"GatewayID", id}}) + "\n"),
            std::string::npos)
      << run.out;
  // Makes sure the German text differs from the id; otherwise the fallback in T() would let the
  // search above succeed on an English sentence.
  EXPECT_NE(german.T("Gateway {{.GatewayID}} is deleted."), "Gateway {{.GatewayID}} is deleted.");
}

}  // namespace
}  // namespace qn::testing
