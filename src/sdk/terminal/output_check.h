// Whether the command's own output reached standard output and standard
// error. Every write to them goes through C stdio; each failed one is noted
// here with the system's error, and the end of the run flushes both and
// asks. Trace writes are not noted: a trace that cannot be written never
// changes how a command ends.
#pragma once

#include <cstdio>
#include <optional>

namespace qn::sdk::terminal {

// Notes a failed write to `stream` (stdout or stderr; others are ignored)
// with the system's error `code`. The first failure of a stream is kept.
void NoteWriteFailure(std::FILE* stream, int code);

struct OutputFailure {
  bool standard_error = false;  // else standard output
  int code = 0;                 // the system's error number
};

// Flushes standard output and standard error and returns the first failure
// met on either since the start (standard output's first), if any.
std::optional<OutputFailure> FlushStandardOutput();

// The exit status of a run that ended with `status`: a failed write of its
// output turns a success into a failure (1); other statuses stay. Where
// standard error can still be written, one line there names the stream and
// the system's error.
int CheckedExitStatus(int status);

}  // namespace qn::sdk::terminal
