// zefracloud: a small stand-in of the host command-line tool.
#include <string>
#include <vector>

#include "host/host_cli.h"

int main(int argc, char** argv) {
  return qn::tools::host::RunHost(std::vector<std::string>(argv + 1, argv + argc));
}
