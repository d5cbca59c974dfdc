/*
 * Pins the plugin's command tables as literal values: their order, names, aliases and flags, and
 * the help text drawn from them. The tables come in two forms, one for the host with a namespace
 * on its commands and one for the command-line framework with a category. The help tests take the
 * second form through the renderer and then the column aligner, so a change of wording, flag order
 * or spacing shows up here as a failed comparison. The tests share no state, since each fetches
 * its own tables.
 */
#include "plugin/metadata/catalogue.h"

#include <gtest/gtest.h>

#include "sdk/cli/column_aligner.h"
#include "sdk/cli/help.h"

namespace qn::plugin::metadata {
namespace {

// Each row joins name and alias with a slash, so a command without an alias ends in the slash, as
// "loa/" does. Comparing whole vectors makes the order count too, with help last.
TEST(Catalogue, OrderNamesAndAliases) {
  std::vector<std::string> rows;
  for (const auto& command : GetPluginCommands()) rows.push_back(command.Name + "/" + command.Alias);
  // clang-format off
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "completion-notice/cn", "completion-notice-update/cnu", "gateway/gw", "gateway-create/gwc",
                      "gateway-delete/gwd", "gateway-update/gwu", "gateway-wait/gww", "gateways/gws", "loa/", "location/loc",
                      "locations/locs", "offering-speeds/ospeeds", "virtual-connection/vc",
                      "virtual-connection-create/vcc", "virtual-connection-delete/vcd",
                      "virtual-connection-update/vcu", "virtual-connection-wait/vcw", "virtual-connections/vcs", "help/h"}));
  // clang-format on
}

TEST(Catalogue, HostFacingShape) {
  auto commands = GetPluginCommands();
  auto find = [&](std::string_view name) {
    for (const auto& command : commands)
      if (command.Name == name) return command;
    // An unknown name is recorded as a failure and yields an empty command, whose Flags.at(0) then
    // throws instead of reading past the end.
    ADD_FAILURE() << name;
    return sdk::plugin::Command{};
  };
  for (const auto& command : commands) {
    EXPECT_EQ(command.Namespace, "qn");
    EXPECT_FALSE(command.Aliases) << command.Name;
  }
  EXPECT_EQ(find("gateways").Usage, "${COMMAND_NAME} qn gateways [--output format]");
  auto force = find("gateway-delete").Flags.at(0);
  EXPECT_EQ(force.Name, "force, f");
  EXPECT_FALSE(force.HasValue);
  EXPECT_TRUE(find("gateways").Flags.at(0).HasValue);
  // "global" is a switch on create and a value flag on update.
  auto create = find("gateway-create").Flags;
  // Must be an ASSERT: the unchecked indexes below reach 13, the last of 14 flags.
  ASSERT_EQ(create.size(), 14u);
  EXPECT_EQ(create[2].Name, "global");
  EXPECT_FALSE(create[2].HasValue);
  EXPECT_EQ(create[4].Name, "metered");
  EXPECT_FALSE(create[4].HasValue);
  EXPECT_EQ(create[13].Name, "output");
  EXPECT_EQ(find("gateway-update").Flags.at(0).Name, "global");
  EXPECT_TRUE(find("gateway-update").Flags.at(0).HasValue);
  EXPECT_TRUE(find("help").Flags.empty());
}

TEST(Catalogue, FrameworkShapeIsAFreshCopyWithCategories) {
  auto commands = GetCLICommands();
  // The 18 service commands plus help. front() and back() below need a list that is not empty.
  ASSERT_EQ(commands.size(), 19u);
  EXPECT_EQ(commands.front().Category, "CompletionNotices");
  EXPECT_EQ(commands.back().Category, "qn");
  // Changes the local list, then asks again: the old name must come back, which fails if both
  // calls hand out the same storage.
  commands.front().Name = "changed";
  EXPECT_EQ(GetCLICommands().front().Name, "completion-notice");
}

// An unknown name gives the empty text, which matches none of the expected layouts.
std::string Help(std::string_view name) {
  for (const auto& command : GetCLICommands())
    if (command.Name == name) return sdk::cli::AlignColumns(sdk::cli::RenderCommandHelp(command, {}));
  return "";
}

TEST(HelpLayout, OneCommand) {
  EXPECT_EQ(Help("gateway-delete"),
            "NAME:\n"
            "    gateway-delete, gwd - Delete a Gateway\n"
            "\n"
            "USAGE:\n"
            "    ${COMMAND_NAME} qn gateway-delete GATEWAY_ID\n"
            "\n"
            "OPTIONS:\n"
            "   --force, -f  Force the operation without confirmation\n"
            "\n");
  // A command without flags has no OPTIONS section at all.
  EXPECT_EQ(Help("help"),
            "NAME:\n"
            "    help, h - Show help\n"
            "\n"
            "USAGE:\n"
            "    ${COMMAND_NAME} qn help [COMMAND]\n"
            "\n");
  // The longest flag, "--network-id value" with 18 characters, sets the column: descriptions start
  // two blanks after it, so "--type value" with 12 gets eight.
  EXPECT_EQ(Help("virtual-connection-create"),
            "NAME:\n"
            "    virtual-connection-create, vcc - Create a Virtual Connection\n"
            "\n"
            "USAGE:\n"
            "    ${COMMAND_NAME} qn virtual-connection-create GATEWAY_ID --type TYPE --network-id NETWORK_ID "
            "--name VIRTUAL_CONNECTION_NAME [--output format]\n"
            "\n"
            "OPTIONS:\n"
            "   --type value        Virtual Connection Type. One of classic|vpc\n"
            "   --network-id value  ID of the Network. Not Required for type Classic.\n"
            "   --name value        Name of the Virtual Connection\n"
            "   --output value      Specify Output Format. Only JSON is supported.\n"
            "\n");
  // A one-letter flag gets a single dash. The line breaks in the search text make it match a whole
  // line.
  EXPECT_NE(Help("completion-notice-update").find("\n   -i value  Input Directory Path\n"), std::string::npos);
}

}  // namespace
}  // namespace qn::plugin::metadata
