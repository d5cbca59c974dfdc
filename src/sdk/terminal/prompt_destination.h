// The caller's variable that a prompt stores its answer in, and the
// conversion of an answer into it. The variable's value before the prompt is
// the default answer.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <variant>

#include "sdk/error.h"

namespace qn::sdk::terminal {

// The failures of an unacceptable answer, told apart by kind.
enum class InputError { Empty, NotNumber, NotFloatNumber, NotBool, OutOfRange };

class InputErrorRecord : public ErrorRecord {
 public:
  explicit InputErrorRecord(InputError kind) : kind_(kind) {}
  InputError Kind() const { return kind_; }
  std::string Text() const override;

 private:
  InputError kind_;
};

// True when `error` is the input failure of that kind.
bool IsInputError(const Error& error, InputError kind);

// The accepted variables: bool, signed and unsigned integers, float, double,
// text, and a std::any holding one of those.
using Destination =
    std::variant<bool*, signed char*, short*, int*, long*, long long*, unsigned char*, unsigned short*,
                 unsigned*, unsigned long*, unsigned long long*, float*, double*, std::string*, std::any*>;

// Checks that the destination is usable: not null, and an any holding an
// accepted type. The failure text names the problem.
Status CheckDestination(const Destination& destination);

// The variable's type as messages name it ("*int64", "*string").
std::string DestinationTypeName(const Destination& destination);

// True when the variable is a bool, or an any holding one.
bool IsBoolDestination(const Destination& destination);
// The current value of a bool destination.
bool BoolDefault(const Destination& destination);

// The current value in its plain text form: numbers in decimal, text as is.
std::string DefaultText(const Destination& destination);

// Converts a non-empty answer by the variable's type and stores it.
Status StoreAnswer(const Destination& destination, std::string_view answer);

}  // namespace qn::sdk::terminal
