/*
 * Pins the exact JSON text written for plugin metadata, and the order in which a command or
 * namespace lists its name and aliases.
 */
#include "sdk/plugin/plugin_metadata.h"

#include <gtest/gtest.h>

namespace qn::sdk::plugin {
namespace {

TEST(PluginMetadata, NullForNeverFilledListsEmptyArrayForCreatedOnesAndHtmlEscapes) {
  PluginMetadata metadata;
  metadata.Name = "p<&>";
  metadata.Version = {1, 2, 3};
  Command command;
  command.Name = "c";
  // An assigned but empty list is written as [], while metadata.Aliases, never assigned, becomes
  // null. Namespaces is untouched as well, yet comes out as [].
  command.Aliases = std::vector<std::string>{};
  metadata.Commands.push_back(command);
  // Compared as text, so the order of the keys counts as much as their values.
  EXPECT_EQ(MetadataJSON(metadata).value(),
            R"({"Name":"p\u003c\u0026\u003e","Aliases":null,"Version":{"Major":1,"Minor":2,"Build":3},)"
            R"("MinCliVersion":{"Major":0,"Minor":0,"Build":0},"Namespaces":[],)"
            R"("Commands":[{"Namespace":"","Name":"c","Alias":"","Aliases":[],"Description":"","Usage":"",)"
            R"("Flags":[],"Hidden":false,"Stage":""}],"SDKVersion":{"Major":0,"Minor":0,"Build":0},)"
            R"("DelegateBashCompletion":false})");
}

TEST(PluginMetadata, NameAndAliases) {
  Command command{.Name = "gateways", .Alias = "gws"};
  // The name comes first, followed by the single alias.
  EXPECT_EQ(command.NameAndAliases(), (std::vector<std::string>{"gateways", "gws"}));
  command.Aliases = std::vector<std::string>{"a", "b"};  // the list wins over the single alias
  EXPECT_EQ(command.NameAndAliases(), (std::vector<std::string>{"gateways", "a", "b"}));
  // With no alias set, no empty entry is added after the name.
  EXPECT_EQ((Command{.Name = "loa"}.NameAndAliases()), std::vector<std::string>{"loa"});
  EXPECT_EQ((Namespace{.Name = "qn"}.NameAndAliases()), std::vector<std::string>{"qn"});
  EXPECT_EQ(VersionType{}.String(), "0.0.0");
  EXPECT_EQ((VersionType{0, 13, 1}.String()), "0.13.1");
}

}  // namespace
}  // namespace qn::sdk::plugin
