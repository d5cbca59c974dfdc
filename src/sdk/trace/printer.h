// The trace printer interface and the process-wide Logger.
#pragma once

#include <memory>
#include <string_view>

#include <fmt/printf.h>

namespace qn::sdk::trace {

class Printer {
 public:
  virtual ~Printer() = default;
  // Writes `text` as it stands (Print) or followed by a line break (Println).
  virtual void Print(std::string_view text) = 0;
  virtual void Println(std::string_view text) = 0;

  template <class... Args>
  void Printf(std::string_view format, const Args&... args) {
    Print(fmt::sprintf(format, args...));
  }
};

class NullLogger final : public Printer {
 public:
  void Print(std::string_view) override {}
  void Println(std::string_view) override {}
};

// The process-wide trace printer; discards everything until start-up sets it.
Printer& Logger();
void SetLogger(std::shared_ptr<Printer> printer);

}  // namespace qn::sdk::trace
