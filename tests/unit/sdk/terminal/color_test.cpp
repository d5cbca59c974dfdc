#include "sdk/terminal/color.h"

#include <gtest/gtest.h>

#include "unit/sdk/terminal/scoped_colors.h"

namespace qn::sdk::terminal {
namespace {

TEST(Colors, WrapInTheirSequencesOnlyWhileSwitchedOn) {
  // clang-format off
  struct Case {
    std::string (*color)(std::string_view);
    const char* codes;
  } cases[] = {
      {HeaderColor, "1"},        {CommandColor, "33;1"},       {FailureColor, "31;1"},
      {SuccessColor, "32;1"},    {EntityNameColor, "36;1"},    {PromptColor, "36;1"},
      {TableContentHeaderColor, "36;1"}, {WarningColor, "35;1"},
  };
  // clang-format on
  for (const auto& c : cases) {
    {
      ScopedColors on(true);
      EXPECT_EQ(c.color("a%b"), std::string("\x1b[") + c.codes + "ma%b\x1b[0m");
      EXPECT_EQ(c.color(""), std::string("\x1b[") + c.codes + "m\x1b[0m");
    }
    ScopedColors off(false);
    EXPECT_EQ(c.color("a%b"), "a%b");
  }
}

TEST(Colors, DecisionIsExactAndCaseSensitive) {
  // clang-format off
  struct Case {
    const char* setting;
    const char* user_asked;
    bool terminal;
    bool want;
  } cases[] = {
      {"", "", true, true},           // nothing set: the terminal decides
      {"", "", false, false},
      {"false", "", true, false},     // the setting switches off even on a terminal
      {"false", "true", true, false},
      {"true", "", false, true},      // and on even when redirected
      {"true", "false", false, true},
      {"", "false", true, false},     // the host's preference, when the setting is silent
      {"", "true", false, true},
      {"True", "", false, false},     // other spellings count as no setting
      {"FALSE", "", true, true},
      {"1", "", false, false},
      {"yes", "TRUE", true, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(DecideColors(c.setting, c.user_asked, c.terminal), c.want)
        << "setting=" << c.setting << " user=" << c.user_asked << " terminal=" << c.terminal;
  }
}

TEST(Colors, FirstNonEmptyVariableIsTheSetting) {
  struct Case {
    const char* first;   // ZEFRACLOUD_COLOR
    const char* second;  // TESMOR_COLOR
    bool want;  // the terminal test has not run in this process: no terminal
  } cases[] = {
      {"", "false", false},
      {"true", "false", true},
      {"", "true", true},
      {nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    c.first ? setenv("ZEFRACLOUD_COLOR", c.first, 1) : unsetenv("ZEFRACLOUD_COLOR");
    c.second ? setenv("TESMOR_COLOR", c.second, 1) : unsetenv("TESMOR_COLOR");
    EXPECT_EQ(ColorsEnabled(), c.want);
  }
  unsetenv("ZEFRACLOUD_COLOR");
  unsetenv("TESMOR_COLOR");
}

}  // namespace
}  // namespace qn::sdk::terminal
