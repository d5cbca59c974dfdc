#include "sdk/terminal/standard_streams.h"

#include <ext/stdio_sync_filebuf.h>

#include <cstdio>

namespace qn::sdk::terminal {
namespace {

struct StandardStreams {
  StandardStreams() {
    in.tie(&out);
    err.tie(&out);
    err.setf(std::ios_base::unitbuf);
  }

  // Buffers without buffers of their own: each operation goes to the C
  // stream at once.
  __gnu_cxx::stdio_sync_filebuf<char> in_buffer{stdin};
  __gnu_cxx::stdio_sync_filebuf<char> out_buffer{stdout};
  __gnu_cxx::stdio_sync_filebuf<char> err_buffer{stderr};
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
