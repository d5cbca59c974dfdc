// Console behaviour on a real pseudo-terminal: the colour decision (with
// NO_COLOR and TERM=dumb), hidden input and Ctrl-C during a hidden read.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "sdk/terminal/color.h"
#include "sdk/terminal/terminal_ui.h"
#include "support/pty.h"

namespace qn::sdk::terminal {
namespace {

using qn::testing::PtyChild;
using qn::testing::PtyOptions;

// A failed tcgetattr, as on a descriptor that is no terminal, also gives false, so "echo=1" in a
// report proves both a terminal and its ECHO flag.
bool EchoOn(int fd) {
  struct termios mode {};
  return tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
}

TEST(ConsoleColors, FollowTheTerminalUnlessTheSettingSaysOtherwise) {
  struct Case {
    const char* name;
    bool stdout_to_pipe;
    const char* setting;  // ZEFRACLOUD_COLOR, or null for unset
    bool colored;
    // Rows fill the fields by position, so a row that sets term has to spell out nullptr for
    // no_color first.
    const char* no_color = nullptr;  // NO_COLOR, or null for unset
    const char* term = "xterm";
  } cases[] = {
      {"terminal", false, nullptr, true},
      {"redirected", true, nullptr, false},
      {"terminal, switched off", false, "false", false},
      {"redirected, switched on", true, "true", true},
      {"terminal, wrong case counts as unset", false, "FALSE", true},
      {"NO_COLOR on a terminal", false, nullptr, false, "1"},
      {"NO_COLOR empty counts as unset", false, nullptr, true, ""},
      {"NO_COLOR overruled by the setting", false, "true", true, "1"},
      {"NO_COLOR not overruled by another spelling", false, "TRUE", false, "1"},
      {"a dumb terminal", false, nullptr, false, nullptr, "dumb"},
      {"a dumb terminal, switched on", false, "true", true, nullptr, "dumb"},
  };
  for (const auto& c : cases) {
    PtyChild child(
        [&] {
          // Each variable is set or removed explicitly, so that a value inherited from the shell
          // running the tests cannot decide a case.
          unsetenv("TESMOR_COLOR");
          if (c.setting) setenv("ZEFRACLOUD_COLOR", c.setting, 1);
          else unsetenv("ZEFRACLOUD_COLOR");
          if (c.no_color) setenv("NO_COLOR", c.no_color, 1);
          else unsetenv("NO_COLOR");
          setenv("TERM", c.term, 1);
          InitColors();
          std::cout << "[" << FailureColor("x") << "]\n";
          return 0;
        },
        PtyOptions{.stdout_to_pipe = c.stdout_to_pipe});
    ASSERT_EQ(child.Wait(), 0) << c.name;
    const std::string& out = c.stdout_to_pipe ? child.PipeOutput() : child.TerminalOutput();
    // The brackets keep the two outcomes apart: coloured output has an escape sequence between "["
    // and "x", so a search for "[x]" cannot match it.
    EXPECT_NE(out.find(c.colored ? "[\x1b[31;1mx\x1b[0m]" : "[x]"), std::string::npos) << c.name << ": " << out;
  }
}

// Runs AskForPassword on the terminal's standard input and reports on the
// standard output whether the answer arrived and whether echo is back on.
int AskPasswordAndReport() {
  auto ui = NewStdUI();
  auto answer = ui->AskForPassword("Password");
  // EchoOn runs after AskForPassword has returned, so it sees the mode left behind. Both flags
  // print as 1 or 0, and a failed question becomes exit code 1.
  std::cout << "answer-ok=" << (answer && *answer == "s3cret pass") << " echo=" << EchoOn(0) << "\n";
  return answer ? 0 : 1;
}

TEST(ConsoleHiddenInput, AnswerIsNeverEchoedAndTheModeComesBack) {
  PtyChild child(AskPasswordAndReport);
  ASSERT_TRUE(child.WaitForOutput("Password> "));
  // The prompt alone is not enough to wait for. An answer written while echo is still on would be
  // echoed by the terminal itself and fail the search for "s3cret" below.
  ASSERT_TRUE(child.WaitUntil([&] { return !child.EchoOn(); })) << "echo was never switched off";
  child.Write("s3cret pass\n");
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(child.TerminalOutput().find("s3cret"), std::string::npos) << child.TerminalOutput();
  EXPECT_NE(child.TerminalOutput().find("answer-ok=1 echo=1"), std::string::npos) << child.TerminalOutput();
  EXPECT_TRUE(child.EchoOn());
}

TEST(ConsoleHiddenInput, InterruptRestoresEchoAndExitsWithTwo) {
  PtyChild child(AskPasswordAndReport);
  ASSERT_TRUE(child.WaitForOutput("Password> "));
  ASSERT_TRUE(child.WaitUntil([&] { return !child.EchoOn(); }));
  child.Write("half");
  // The interrupt character is taken from the terminal's current mode instead of being assumed,
  // and arrives while "half" is still an unfinished line.
  child.Write(std::string(1, static_cast<char>(child.Mode().c_cc[VINTR])));
  EXPECT_EQ(child.Wait(), 2);
  EXPECT_TRUE(child.EchoOn());
  // Without the report line the child must have ended inside the question, not after it.
  EXPECT_EQ(child.TerminalOutput().find("answer-ok"), std::string::npos);
}

TEST(ConsoleHiddenInput, EndOfInputOnAnEmptyLineFails) {
  PtyChild child(AskPasswordAndReport);
  ASSERT_TRUE(child.WaitUntil([&] { return !child.EchoOn(); }));
  // On an empty line the end-of-file character makes the read return no bytes; after typed text it
  // would only hand over that text.
  child.Write(std::string(1, static_cast<char>(child.Mode().c_cc[VEOF])));
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_TRUE(child.EchoOn());
}

TEST(ConsoleInput, ClosedStandardInputFailsTheQuestion) {
  PtyChild child(
      [] {
        close(0);
        auto answer = NewStdUI()->Ask("Name");
        std::cout << "\n" << (answer ? "answered" : answer.error().Text()) << "\n";
        return 0;
      },
      PtyOptions{.stdout_to_pipe = true});
  EXPECT_EQ(child.Wait(), 0);
  // Standard output is a pipe here, so no terminal rewrites the line breaks and the whole text can
  // be compared exactly.
  EXPECT_EQ(child.PipeOutput(), "Name> \nCould not read from input: EOF\n");
}

}  // namespace
}  // namespace qn::sdk::terminal
