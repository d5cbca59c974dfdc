/*
 * Runs the questions of a TerminalUI against piped answers and checks both the value stored and
 * the exact text written. A free prompt writes the question, reads a line, trims it, validates it
 * and converts it to the type of the destination variable; a choice prompt maps a number to one of
 * its texts. A refused answer leads to a hint and the same question again, unless NoLoop turns it
 * into an error. Since piped answers are echoed, the expected output contains them too. Tests that
 * compare output set the process-wide colours first.
 */
#include "sdk/terminal/prompt.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sstream>

#include "sdk/terminal/terminal_ui.h"
#include "unit/sdk/terminal/scoped_colors.h"

namespace qn::sdk::terminal {
namespace {

// A UI reading piped answers from a string.
struct Piped {
  // The input must hold every answer with its line break, because a line that ends without one
  // counts as the end of the input.
  explicit Piped(std::string input) : in(std::move(input)) {}
  std::istringstream in;
  std::ostringstream out, err;
  // Has to stay below the streams: members are initialised in the order of their declaration, and
  // the UI is given all three of them.
  TerminalUI ui{in, out, err};
};

// Makes the first refused answer the result of the question, so a test can look at the error
// without supplying further answers.
const PromptOptions kOnce{.NoLoop = true};

TEST(Confirm, AcceptsYesAndNoInAnyCaseAndFailsAtOnceOtherwise) {
  ScopedColors off(false);
  // clang-format off
  struct Case {
    std::string input;
    bool default_answer;
    // Three outcomes are told apart: yes, no and failure. A plain bool could not express the last
    // one.
    std::optional<bool> want;  // absent: the question fails
  } cases[] = {
      {"Yes\n", false, true},
      {"  YES \t\r\n", false, true},
      {"y\n", false, true},
      {"no\n", true, false},
      {"N\n", true, false},
      {"\n", false, false},  // empty keeps the default
      {"\n", true, true},
      {"nope\ny\n", false, std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The "nope" case has a valid "y" on the next line. It must stay unread, as a confirmation
    // does not ask again even though no option says so.
    Piped p(c.input);
    auto got = p.ui.ConfirmWithDefault(c.default_answer, "Delete gateway gw1? [y/N]");
    // Tests whether an answer is expected at all, not whether it is yes; a wanted "no" takes this
    // branch too.
    if (c.want) {
      ASSERT_TRUE(got) << c.input << got.error().Text();
      EXPECT_EQ(*got, *c.want) << c.input;
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().Text(), "input must be 'y', 'n', 'yes' or 'no'");
      EXPECT_TRUE(IsInputError(got.error(), InputError::NotBool));
      EXPECT_EQ(p.out.str(), "Delete gateway gw1? [y/N]> nope\n");  // asked once
    }
  }
  Piped p("Yes\n");
  EXPECT_TRUE(p.ui.Confirm("Really?").value());
  EXPECT_EQ(p.out.str(), "Really?> Yes\n");  // no marker of its own; piped answer echoed
}

TEST(FreePrompt, ShowsTheDefaultAndAsksAgainWithAColoredHint) {
  ScopedColors on(true);
  // Two answers: "x" is no number and brings the hint, then the empty line accepts the default 5.
  Piped p("x\n\n");
  int count = 5;
  ASSERT_TRUE(p.ui.Prompt("Count").Resolve(&count));
  EXPECT_EQ(count, 5);
  // The question is written in full both times; only the ">" is coloured, not the text or the
  // default.
  const std::string ask = "Count (5)\x1b[36;1m>\x1b[0m ";
  EXPECT_EQ(p.out.str(), ask + "x\n\x1b[31;1mPlease enter a valid number.\x1b[0m\n" + ask + "\n");
}

TEST(FreePrompt, QuestionTextsByTypeAndOptions) {
  ScopedColors off(false);
  // clang-format off
  struct Case {
    const char* name;
    // Each lambda owns the variable it resolves into, because the type and the initial value of
    // that variable decide what the question shows as its default.
    std::function<Status(Prompt&)> resolve;
    PromptOptions options;
    std::string want;  // what is written for the answer "y"
  } cases[] = {
      {"bool default true", [](Prompt& p) { bool v = true; return p.Resolve(&v); }, {}, "Q [Y/n]> y\n"},
      {"bool default false", [](Prompt& p) { bool v = false; return p.Resolve(&v); }, {}, "Q [y/N]> y\n"},
      {"bool required", [](Prompt& p) { bool v = true; return p.Resolve(&v); }, {.Required = true}, "Q [y/n]> y\n"},
      {"bool in an any", [](Prompt& p) { std::any v = true; return p.Resolve(&v); }, {}, "Q [Y/n]> y\n"},
      {"text, empty default", [](Prompt& p) { std::string v; return p.Resolve(&v); }, {}, "Q ()> y\n"},
      {"text default", [](Prompt& p) { std::string v = "gw 1"; return p.Resolve(&v); }, {}, "Q (gw 1)> y\n"},
      {"text required", [](Prompt& p) { std::string v = "d"; return p.Resolve(&v); }, {.Required = true}, "Q> y\n"},
      {"hidden default", [](Prompt& p) { bool v = true; return p.Resolve(&v); }, {.HideDefault = true}, "Q> y\n"},
      {"double", [](Prompt& p) { double v = 1.5; return p.Resolve(&v); }, {.NoLoop = true}, "Q (1.5)> y\n"},
      {"double large", [](Prompt& p) { double v = 1e6; return p.Resolve(&v); }, {.NoLoop = true}, "Q (1e+06)> y\n"},
      {"float", [](Prompt& p) { float v = 0.1f; return p.Resolve(&v); }, {.NoLoop = true}, "Q (0.1)> y\n"},
      {"unsigned", [](Prompt& p) { unsigned char v = 200; return p.Resolve(&v); }, {.NoLoop = true}, "Q (200)> y\n"},
      {"int in an any", [](Prompt& p) { std::any v = -3; return p.Resolve(&v); }, {.NoLoop = true}, "Q (-3)> y\n"},
      {"hidden input, piped", [](Prompt& p) { std::string v; return p.Resolve(&v); },
       {.HideInput = true, .HideDefault = true}, "Q> \n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The answer "y" suits the bool and text cases. For numbers it is refused, which is why those
    // cases set NoLoop: without it a hint and a second question would follow in the output.
    Piped p("y\n");
    Prompt prompt = p.ui.Prompt("Q", c.options);
    (void)c.resolve(prompt);
    // The status is dropped because only the text counts here. With hidden input the answer is not
    // echoed, but the line break is still written so that later output starts on a new line.
    EXPECT_EQ(p.out.str(), c.want) << c.name;
  }
}

TEST(FreePrompt, RequiredEmptyAnswerAsksAgain) {
  ScopedColors off(false);
  // Nothing and two blanks are both empty after trimming, so each brings the hint; the third
  // answer counts. The echo shows the trimmed answer, hence no blanks before the second line
  // break.
  Piped p("\n  \nn\n");
  // Starts as true so that the final false can only come from the answer. Required also keeps this
  // value from being offered, so the marker is [y/n] without a capital.
  bool ready = true;
  ASSERT_TRUE(p.ui.Prompt("Ready", PromptOptions{.Required = true}).Resolve(&ready));
  EXPECT_FALSE(ready);
  EXPECT_EQ(p.out.str(),
            "Ready [y/n]> \nPlease enter value.\nReady [y/n]> \nPlease enter value.\nReady [y/n]> n\n");
  Piped once("\n");
  std::string name;
  // With both options set, the empty answer comes back as InputError::Empty instead of a hint.
  auto failed = once.ui.Prompt("Name", PromptOptions{.Required = true, .NoLoop = true}).Resolve(&name);
  ASSERT_FALSE(failed);
  EXPECT_TRUE(IsInputError(failed.error(), InputError::Empty));
  EXPECT_EQ(failed.error().Text(), "input is empty");
}

// Resolves a one-shot prompt for `answer` into a variable holding `initial`;
// returns the value stored or "error: " and the failure.
template <class T>
std::string Convert(T initial, const std::string& answer) {
  // The line break is added here so that callers pass the bare answer; without it the read would
  // fail as the end of the input.
  Piped p(answer + "\n");
  T v = initial;
  auto status = p.ui.Prompt("Q", kOnce).Resolve(&v);
  if (!status) return "error: " + status.error().Text();
  // Text is returned as it is, so that its bytes can be compared exactly. One-byte integers go
  // through int to print as numbers such as 255, while bool is kept out of that branch and prints
  // as true or false.
  if constexpr (std::is_same_v<T, std::string>) return v;
  else if constexpr (sizeof(T) == 1 && !std::is_same_v<T, bool>) return std::to_string(static_cast<int>(v));
  else return fmt::format("{}", v);
}

// Two refusals differ. Text that is not a number within the widest type is "not a number", like
// 9223372036854775808, one above the largest signed 64-bit value. A number that parses but exceeds
// the variable is "out of range": 128 for a signed char, which ends at 127, or 1e39 for a float,
// which ends near 3.4e38.
TEST(FreePrompt, ConvertsByTheVariablesType) {
  // clang-format off
  struct Case {
    // The conversions run while the table is being built, so the loop below only compares strings.
    std::string got, want;
  } cases[] = {
      {Convert(0, "-42"), "-42"},
      {Convert(0L, "+42"), "42"},
      {Convert(0LL, "9223372036854775807"), "9223372036854775807"},
      {Convert(0LL, "9223372036854775808"), "error: input is not a number"},  // beyond 64 bits
      {Convert(0, "4x"), "error: input is not a number"},
      {Convert(0, "1.0"), "error: input is not a number"},
      {Convert(0, "- 1"), "error: input is not a number"},
      // A value that does not fit the variable is refused rather than cut down.
      {Convert<signed char>(0, "128"), "error: input is out of range"},
      {Convert<short>(0, "-32768"), "-32768"},
      {Convert<unsigned char>(0, "255"), "255"},
      {Convert<unsigned char>(0, "256"), "error: input is out of range"},
      {Convert(0ULL, "18446744073709551615"), "18446744073709551615"},
      {Convert(0U, "+5"), "error: input is not a number"},  // no sign on unsigned numbers
      {Convert(0U, "-5"), "error: input is not a number"},
      {Convert(0.0, "1.5e3"), "1500"},
      {Convert(0.0, "-.5"), "-0.5"},
      {Convert(0.0, "5."), "5"},
      {Convert(0.0, "1E-2"), "0.01"},
      {Convert(0.0, "1e-400"), "0"},  // too small: zero
      {Convert(0.0, "1e400"), "error: input is not a floating point number"},
      {Convert(0.0, "e5"), "error: input is not a floating point number"},
      {Convert(0.0, "1e"), "error: input is not a floating point number"},
      {Convert(0.0, "inf"), "error: input is not a floating point number"},
      {Convert(0.0, "0x10"), "error: input is not a floating point number"},
      {Convert(0.0f, "1e39"), "error: input is out of range"},
      {Convert(0.0f, "0.25"), "0.25"},
      {Convert(false, "YeS"), "true"},
      {Convert(true, "ja"), "error: input must be 'y', 'n', 'yes' or 'no'"},
      {Convert(std::string("old"), "Gateway 1"), "Gateway 1"},
      {Convert(std::string(), "Caf\xc3\xa9 \xe4\xb8\xad"), "Caf\xc3\xa9 \xe4\xb8\xad"},  // UTF-8 byte for byte
      {Convert(std::string(), "a\xff\xfe" "b"), "a\xff\xfe" "b"},                      // invalid UTF-8 kept
      {Convert(std::string(), "\xc2\xa0\xe3\x80\x80x y\xe2\x80\xa8"), "x y"},         // Unicode blanks trimmed
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FreePrompt, AnyVariableKeepsTheTypeItHolds) {
  Piped p("7\n");
  // The int inside decides how the answer is converted, and the result must go back as an int:
  // any_cast to another type than the one stored throws.
  std::any value = 5;
  ASSERT_TRUE(p.ui.Prompt("Q", kOnce).Resolve(&value));
  ASSERT_EQ(value.type(), typeid(int));
  EXPECT_EQ(std::any_cast<int>(value), 7);

  Piped bad("x\n");
  std::any failed = 5;
  EXPECT_FALSE(bad.ui.Prompt("Q", kOnce).Resolve(&failed));
  // A failed conversion leaves the old value in place.
  EXPECT_EQ(std::any_cast<int>(failed), 5);
}

TEST(FreePrompt, UnusableVariablesFailBeforeAnythingIsWritten) {
  struct Case {
    Destination destination;
    std::string want;
  };
  // The any itself is valid, but a vector is nothing an answer can be converted to. The expected
  // message spells the type out with its allocator, and that spelling differs between standard
  // libraries.
  std::any unknown = std::vector<int>{};
  // clang-format off
  Case cases[] = {
      {static_cast<int*>(nullptr), "Q (invalid destination: nil)"},
      {static_cast<std::any*>(nullptr), "Q (invalid destination: nil)"},
      {&unknown, "Q (invalid destination: pointer to an interface of an unknown type std::vector<int, "
                 "std::allocator<int> >)"},
  };
  // clang-format on
  for (const auto& c : cases) {
    Piped p("1\n");
    // No NoLoop is needed here: an unusable destination cannot be mended by another answer, so the
    // error is returned at once, and the empty output shows that the question was never written.
    auto status = p.ui.Prompt("Q").Resolve(c.destination);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().Text(), c.want);
    EXPECT_EQ(p.out.str(), "");
  }
}

TEST(FreePrompt, ValidationRunsBeforeConversion) {
  ScopedColors off(false);
  // An empty Status means the answer is accepted. The text of a failure is shown to the user as
  // the hint, or becomes the error when NoLoop is set.
  auto validate = [](std::string_view answer) -> Status {
    if (answer.size() > 3) return Fail("too long");
    return {};
  };
  // "abcd" has 4 characters and is refused, "abc" has 3 and passes. The refused text never reaches
  // the variable.
  Piped p("abcd\nabc\n");
  std::string name;
  ASSERT_TRUE(p.ui.Prompt("Name", PromptOptions{.HideDefault = true, .ValidateFunc = validate}).Resolve(&name));
  EXPECT_EQ(name, "abc");
  EXPECT_EQ(p.out.str(), "Name> abcd\ntoo long\nName> abc\n");

  Piped once("abcd\n");
  auto failed = once.ui.Prompt("Name", PromptOptions{.NoLoop = true, .ValidateFunc = validate}).Resolve(&name);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().Text(), "too long");
}

TEST(FreePrompt, InputThatEndsFailsTheQuestionWithoutLooping) {
  // clang-format off
  struct Case {
    std::string input;
    PromptOptions options;
  } cases[] = {
      {"", {}},
      {"abc", {}},                        // no line break before the end
      {"x\n", {}},                        // a retry meets the end
      {"abc", {.HideInput = true}},
      {"", {.Required = true}},
  };
  // clang-format on
  for (const auto& c : cases) {
    Piped p(c.input);
    int value = 0;
    // Looping stays on to show that the end of the input stops it. Asking again would never
    // finish, as no further answer can arrive. The end also wins over other complaints: "abc"
    // without a line break is not reported as a bad number, nor the required question as empty.
    auto status = p.ui.Prompt("Q", c.options).Resolve(&value);
    ASSERT_FALSE(status) << c.input;
    EXPECT_EQ(status.error().Text(), "Could not read from input: EOF") << c.input;
  }
}

TEST(FreePrompt, VeryLongLineIsReadWhole) {
  // 1 << 20 is 1,048,576 characters, far beyond a usual read buffer. The blanks added on both
  // sides show that trimming works at this length too.
  std::string line(1 << 20, 'a');
  EXPECT_EQ(Convert(std::string(), "  " + line + "  "), line);
}

TEST(ChoicePrompt, NumbersTheChoicesAndAsksAgainOutOfRange) {
  ScopedColors on(true);
  // "3" lies beyond the two choices and "x" is no number, yet both bring the same hint and the
  // whole list again. "1" then replaces the default.
  Piped p("3\nx\n1\n");
  std::string pick = "b";
  ASSERT_TRUE(p.ui.ChoicesPrompt("Pick one", {"a", "b"}).Resolve(&pick));
  EXPECT_EQ(pick, "a");
  // The default is the text "b", but the question shows its number, 2.
  const std::string ask = "Pick one\n1. a\n2. b\nEnter a number (2)\x1b[36;1m>\x1b[0m ";
  const std::string hint = "\x1b[31;1mPlease enter a number between 1 to 2.\x1b[0m\n";
  EXPECT_EQ(p.out.str(), ask + "3\n" + hint + ask + "x\n" + hint + ask + "1\n");
}

TEST(ChoicePrompt, DefaultsFailuresAndDestinations) {
  ScopedColors off(false);
  // clang-format off
  struct Case {
    const char* name;
    std::string input;
    std::string initial;
    PromptOptions options;
    std::string want_question;
    std::string want_value;  // or "error: <text>"
  } cases[] = {
      {"no default", "\n", "z", {}, "P\n1. a\n2. a\nEnter a number ()", "z"},
      {"last equal choice is the default", "\n", "a", {}, "P\n1. a\n2. a\nEnter a number (2)", "a"},
      {"required hides the default", "\n", "a", {.Required = true, .NoLoop = true}, "P\n1. a\n2. a\nEnter a number",
       "error: input is empty"},
      {"out of range once", "0\n", "", kOnce, "P\n1. a\n2. a\nEnter a number ()", "error: input is out of range"},
      {"not a number once", "one\n", "", kOnce, "P\n1. a\n2. a\nEnter a number ()", "error: input is not a number"},
  };
  // clang-format on
  for (const auto& c : cases) {
    Piped p(c.input);
    std::string value = c.initial;
    // Both choices read "a" on purpose. An initial "a" matches twice and the later number, 2, is
    // shown; "z" matches none, so the brackets stay empty and an empty answer leaves "z"
    // untouched.
    auto status = p.ui.ChoicesPrompt("P", {"a", "a"}, c.options).Resolve(&value);
    EXPECT_EQ(status ? value : "error: " + status.error().Text(), c.want_value) << c.name;
    // Only the start of the output is compared, as the echo and any hint follow it. The 2 stands
    // for the length of "> ".
    EXPECT_EQ(p.out.str().substr(0, c.want_question.size() + 2), c.want_question + "> ") << c.name;
  }
  Piped p("1\n");
  int number = 0;
  // The answer "1" would be valid, but a choice prompt stores the chosen text, so an int cannot
  // receive it and the question fails.
  auto status = p.ui.ChoicesPrompt("P", {"a"}).Resolve(&number);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().Text(), "P (unsupported destination type: *int32)");
}

// Users type numbers from 1, callers get positions from 0: "2" gives 1, the position of "wdc04".
// An empty line gives -1, which callers must check before using the result as an index.
TEST(SelectOne, ReturnsThePositionOfTheChosenText) {
  ScopedColors off(false);
  // clang-format off
  struct Case {
    std::string input;
    int want;
  } cases[] = {
      {"2\n", 1},
      {"\n", -1},         // nothing chosen, no failure
      {"9\n 1 \n", 0},    // asks again until the answer fits
  };
  // clang-format on
  for (const auto& c : cases) {
    Piped p(c.input);
    auto got = p.ui.SelectOne({"dal10", "wdc04"}, "Location");
    ASSERT_TRUE(got) << c.input;
    EXPECT_EQ(*got, c.want) << c.input;
  }
  // After the refused 9 the input ends. That is a failure, unlike the empty line above, which
  // succeeds with -1.
  Piped p("9\n");
  auto failed = p.ui.SelectOne({"dal10"}, "Location");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().Text(), "Could not read from input: EOF");
  EXPECT_EQ(p.out.str(), "Location\n1. dal10\nEnter a number> 9\nPlease enter a number between 1 to 1.\n"
                         "Location\n1. dal10\nEnter a number> ");
}

TEST(AskForPassword, PipedAnswerIsReadAsALineAndNotEchoed) {
  // The outer blanks and the CR go, the blank inside stays part of the password.
  Piped p(" pa ss\r\n");
  auto got = p.ui.AskForPassword("Password");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, "pa ss");
  // Where the echo would stand there is only a line break, so the password does not show up in the
  // output.
  EXPECT_EQ(p.out.str(), "Password> \n");
}

}  // namespace
}  // namespace qn::sdk::terminal
