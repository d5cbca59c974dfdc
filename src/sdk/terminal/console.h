// What the terminal layer needs from the operating system's console: whether
// a stream is an interactive terminal, and reading one line with echo off.
// Everything platform-bound about the console lives behind these functions.
#pragma once

#include <istream>
#include <string>

#include "sdk/error.h"

namespace qn::sdk::terminal {

// True when the file descriptor is attached to an interactive terminal.
bool IsTerminal(int fd);

// The descriptor of the process's standard input.
int StandardInputDescriptor();

// True when the process's standard output is an interactive terminal.
bool StandardOutputIsTerminal();

// Reads one line from `in` while the terminal behind `fd` does not echo.
// Carriage returns are dropped and the line is not trimmed. At the end of
// input the bytes read so far are the answer; with none, the read fails with
// "EOF". While reading, an interrupt or termination signal puts the
// terminal's mode back and ends the process with exit status 2.
Result<std::string> ReadHiddenLine(std::istream& in, int fd);

// Standard descriptors the run was started without (closed, as by `>&-`)
// are taken by a stand-in on which every write (or, for standard input,
// every read) fails with "Bad file descriptor", as on the closed one: no file
// the run opens later can take their number and receive output meant for
// the terminal.
void HoldClosedStandardDescriptors();

// The failure text of a read that met the end of input.
inline constexpr const char* kEndOfInput = "EOF";

}  // namespace qn::sdk::terminal
