// The trace printer interface and the process-wide Logger.
#pragma once

#include <charconv>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "sdk/terminal/printf_format.h"

#include "sdk/error.h"

namespace qn::sdk::trace {

namespace detail {
template <class T>
constexpr bool kIsText = std::is_convertible_v<const T&, std::string_view>;

// The default text form of one value: a string unchanged, an error as its
// text, a boolean as true or false, a character as itself, a number in its shortest decimal form.
template <class T>
std::string ValueText(const T& value) {
  if constexpr (kIsText<T>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<T, Error>) {
    return value.Text();
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_enum_v<T>) {
    return ValueText(static_cast<std::underlying_type_t<T>>(value));
  } else {
    static_assert(std::is_arithmetic_v<T>, "trace text, errors, booleans and numbers");
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
  }
}
}  // namespace detail

class Printer {
 public:
  virtual ~Printer() = default;
  // Whether what is printed goes anywhere; a caller may skip preparing text
  // (masking it, say) for a printer that discards it.
  virtual bool Writes() const { return true; }
  // Writes `text` as it stands (Print) or followed by a line break (Println).
  virtual void Print(std::string_view text) = 0;
  virtual void Println(std::string_view text) = 0;

  // Several values: Print puts a space between two neighbouring values only
  // when neither of them is a string; Println puts one between every two.
  template <class A, class B, class... Rest>
  void Print(const A& first, const B& second, const Rest&... rest) {
    std::string text = detail::ValueText(first);
    AppendPrint<A>(text, second, rest...);
    Print(std::string_view(text));
  }
  template <class A, class B, class... Rest>
  void Println(const A& first, const B& second, const Rest&... rest) {
    std::string text = detail::ValueText(first);
    ((text += ' ', text += detail::ValueText(second)), ..., (text += ' ', text += detail::ValueText(rest)));
    Println(std::string_view(text));
  }

  template <class... Args>
  void Printf(std::string_view format, const Args&... args) {
    Print(std::string_view(terminal::Sprintf(format, args...)));
  }

 private:
  template <class Previous, class T, class... Rest>
  static void AppendPrint(std::string& text, const T& value, const Rest&... rest) {
    if (!detail::kIsText<Previous> && !detail::kIsText<T>) text += ' ';
    text += detail::ValueText(value);
    if constexpr (sizeof...(Rest) > 0) AppendPrint<T>(text, rest...);
  }
};

// A printer over something that can be closed (a file).
class PrinterCloser : public Printer {
 public:
  virtual Status Close() = 0;
};

class NullLogger final : public Printer {
 public:
  bool Writes() const override { return false; }
  void Print(std::string_view) override {}
  void Println(std::string_view) override {}
};

// The line printer: writes every call's text to one file descriptor as one
// write, adding a line break when the text does not end with one. Calls are
// serialised so that texts never interleave. With `owned` set, Close closes
// the descriptor; otherwise Close does nothing.
std::shared_ptr<PrinterCloser> NewLinePrinter(int fd, bool owned);

// The printer a trace setting asks for: empty or "false" (any case) traces
// nothing, "true" (any case) traces to the error output, anything else is the
// path of a file to append to.
std::shared_ptr<Printer> NewLogger(std::string_view setting);

// A line printer appending to `path` (created with mode 0600 when missing).
// A symbolic link at `path` is not followed, and an existing file that
// others may read is made owner-only first. When the file cannot be opened
// (or is refused), a message naming it goes to the error output and the
// printer writes there instead.
std::shared_ptr<PrinterCloser> NewFileLogger(const std::string& path);

// The process-wide trace printer; discards everything until start-up sets it.
Printer& Logger();
void SetLogger(std::shared_ptr<Printer> printer);

}  // namespace qn::sdk::trace
