#include "sdk/terminal/standard_streams.h"

#include <ext/stdio_sync_filebuf.h>

#include <cerrno>
#include <cstdio>

#include "sdk/terminal/output_check.h"

namespace qn::sdk::terminal {
namespace {

// A stdio buffer that notes each failed write with the system's error.
class CheckedBuffer final : public __gnu_cxx::stdio_sync_filebuf<char> {
 public:
  using stdio_sync_filebuf::stdio_sync_filebuf;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    errno = 0;
    std::streamsize written = stdio_sync_filebuf::xsputn(text, size);
    if (written < size) NoteWriteFailure(file(), errno);
    return written;
  }
  int_type overflow(int_type c) override {
    errno = 0;
    int_type result = stdio_sync_filebuf::overflow(c);
    if (traits_type::eq_int_type(result, traits_type::eof()) && !traits_type::eq_int_type(c, traits_type::eof())) {
      NoteWriteFailure(file(), errno);
    }
    return result;
  }
  int sync() override {
    errno = 0;
    int result = stdio_sync_filebuf::sync();
    if (result != 0) NoteWriteFailure(file(), errno);
    return result;
  }
};

struct StandardStreams {
  StandardStreams() {
    in.tie(&out);
    err.tie(&out);
    err.setf(std::ios_base::unitbuf);
  }

  // Buffers without buffers of their own: each operation goes to the C
  // stream at once.
  __gnu_cxx::stdio_sync_filebuf<char> in_buffer{stdin};
  CheckedBuffer out_buffer{stdout};
  CheckedBuffer err_buffer{stderr};
  std::istream in{&in_buffer};
  std::ostream out{&out_buffer};
  std::ostream err{&err_buffer};
};

StandardStreams& Streams() {
  // Never destroyed: destructors that run at exit may still write.
  static StandardStreams* streams = new StandardStreams;
  return *streams;
}

}  // namespace

std::istream& StandardInput() { return Streams().in; }
std::ostream& StandardOutput() { return Streams().out; }
std::ostream& StandardError() { return Streams().err; }

}  // namespace qn::sdk::terminal
