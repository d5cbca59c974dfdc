// The process's standard input, output and error as C++ streams, made on
// first use. They read and write through C stdio, as the library's own
// standard streams do, so what they write interleaves in order with anything
// else written to the same files. Unlike the library's own, they cost nothing
// at start-up: a run that never prints through a stream (metadata mode)
// never builds one.
#pragma once

#include <istream>
#include <ostream>

namespace qn::sdk::terminal {

// Tied to StandardOutput, which is flushed before each read.
std::istream& StandardInput();
std::ostream& StandardOutput();
// Unbuffered; tied to StandardOutput, which is flushed before each write.
std::ostream& StandardError();

}  // namespace qn::sdk::terminal
