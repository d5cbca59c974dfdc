#include "sdk/trace/printer.h"

namespace qn::sdk::trace {
namespace {
std::shared_ptr<Printer>& Current() {
  static std::shared_ptr<Printer> current = std::make_shared<NullLogger>();
  return current;
}
}  // namespace

Printer& Logger() { return *Current(); }
void SetLogger(std::shared_ptr<Printer> printer) {
  Current() = printer ? std::move(printer) : std::make_shared<NullLogger>();
}

}  // namespace qn::sdk::trace
