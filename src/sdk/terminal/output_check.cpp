#include "sdk/terminal/output_check.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "sdk/i18n/translate.h"

namespace qn::sdk::terminal {
namespace {

// The first failure of each stream; 0: none. Written on the one thread that
// prints.
int output_failure = 0;
int error_failure = 0;

void Note(int& slot, int code) {
  if (slot == 0) slot = code != 0 ? code : EIO;
}

// A stream in error whose failure went unnoted (a write that bypassed the
// notes) still counts.
void Check(std::FILE* stream, int& slot) {
  errno = 0;
  if (std::fflush(stream) != 0) Note(slot, errno);
  if (std::ferror(stream)) Note(slot, EIO);
}

}  // namespace

void NoteWriteFailure(std::FILE* stream, int code) {
  if (stream == stdout) Note(output_failure, code);
  if (stream == stderr) Note(error_failure, code);
}

std::optional<OutputFailure> FlushStandardOutput() {
  Check(stdout, output_failure);
  Check(stderr, error_failure);
  if (output_failure != 0) return OutputFailure{false, output_failure};
  if (error_failure != 0) return OutputFailure{true, error_failure};
  return std::nullopt;
}

int CheckedExitStatus(int status) {
  std::optional<OutputFailure> failure = FlushStandardOutput();
  if (!failure) return status;
  if (!failure->standard_error && error_failure == 0) {
    const std::string line =
        i18n::T("Could not write to standard output: {{.Error}}", {{"Error", std::strerror(failure->code)}}) + "\n";
    // Nothing is left to tell when this fails too.
    (void)std::fwrite(line.data(), 1, line.size(), stderr);
    (void)std::fflush(stderr);
  }
  return status == 0 ? 1 : status;
}

}  // namespace qn::sdk::terminal
