/*
 * Reads and writes the caller's variable behind a Destination, whichever accepted type it has.
 * VisitValue and VisitAny find the typed value, directly or inside an any, and pass it to a
 * generic callback; the default, the yes/no test and the storing of an answer are built on them.
 * StoreAnswer hands an answer to Store, which parses it by type, checks the range and narrows the
 * result. Unacceptable answers come back as InputErrorRecord kinds. Call CheckDestination first,
 * as the functions that read defaults do not report an unusable variable.
 */
#include "sdk/terminal/prompt_destination.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>

namespace qn::sdk::terminal {
namespace {

template <class T>
constexpr bool kIsSigned = std::is_integral_v<T> && std::is_signed_v<T>;
template <class T>
constexpr bool kIsUnsigned = std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>;

// Calls `f` with the value an any holds when it is one of the accepted types.
template <class F>
bool VisitAny(std::any& any, F&& f) {
  // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches the
  // exact type, so an any holding a const char* is not taken for text. The chain of || stops at
  // the first match, so f runs at most once. It gets a reference into the any, which lets a
  // callback change the value in place.
  auto try_type = [&]<class T>(std::type_identity<T>) {
    if (T* value = std::any_cast<T>(&any)) {
      f(*value);
      return true;
    }
    return false;
  };
  return try_type(std::type_identity<bool>{}) || try_type(std::type_identity<signed char>{}) ||
         try_type(std::type_identity<short>{}) || try_type(std::type_identity<int>{}) ||
         try_type(std::type_identity<long>{}) || try_type(std::type_identity<long long>{}) ||
         try_type(std::type_identity<unsigned char>{}) || try_type(std::type_identity<unsigned short>{}) ||
         try_type(std::type_identity<unsigned>{}) || try_type(std::type_identity<unsigned long>{}) ||
         try_type(std::type_identity<unsigned long long>{}) || try_type(std::type_identity<float>{}) ||
         try_type(std::type_identity<double>{}) || try_type(std::type_identity<std::string>{});
}

// Calls `f` with the caller's variable, or with the value inside an any.
// Returns false when there is no usable variable.
template <class F>
bool VisitValue(const Destination& destination, F&& f) {
  // f is compiled for all the accepted types, so it must be generic and sort them out with if
  // constexpr. It does not run for a null pointer.
  return std::visit(
      [&]<class T>(T* pointer) {
        if (pointer == nullptr) return false;
        if constexpr (std::is_same_v<T, std::any>) {
          return VisitAny(*pointer, f);
        } else {
          f(*pointer);
          return true;
        }
      },
      destination);
}

// The number in the name is the size in bits, so a signed char is "int8" and a float "float32".
// bool has to be tested before the integers, or it would fall through to the last branch and be
// named as an unsigned one.
template <class T>
std::string TypeName() {
  if constexpr (std::is_same_v<T, bool>) return "bool";
  else if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_same_v<T, std::any>) return "interface {}";
  else if constexpr (std::is_floating_point_v<T>) return "float" + std::to_string(sizeof(T) * 8);
  else if constexpr (kIsSigned<T>) return "int" + std::to_string(sizeof(T) * 8);
  else return "uint" + std::to_string(sizeof(T) * 8);
}

std::string Demangle(const char* name) {
  int status = 0;
  // The demangler returns memory from malloc, so the pointer is released with free. If it fails,
  // the raw name is used.
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                       &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

// The shortest text that reads back as the same number: plain decimals for
// exponents from -4 to 5, scientific notation ("1e+06") beyond.
template <class F>
std::string FloatText(F value) {
  // NaN and infinity are dealt with first because their text has no "e" to find the exponent by.
  // Working on F itself keeps a float short: 0.1f gives "0.1", where widening it to double would
  // give "0.10000000149011612".
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  char buffer[64];
  auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  // atoi needs a terminated text and to_chars writes no terminator, hence the copy. 1500 comes out
  // as "1.5e+03", its exponent is read as 3, and the fixed form "1500" is returned.
  std::string text(buffer, scientific.ptr);
  int exponent = std::atoi(text.c_str() + text.find('e') + 1);
  if (exponent < -4 || exponent >= 6) return text;
  auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, fixed.ptr);
}

// An empty text is refused, which is how the callers turn away a lone sign or an exponent without
// digits.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::unexpected<Error> Reject(InputError kind) { return Fail(InputErrorRecord(kind)); }

// Only ASCII letters are folded, enough for "Y" or "YES". Other spellings such as "true" or "1"
// are refused.
Result<bool> ParseBool(std::string_view answer) {
  std::string lower(answer);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "y" || lower == "yes") return true;
  if (lower == "n" || lower == "no") return false;
  return Reject(InputError::NotBool);
}

// The digit check refuses "+", "+-5" and an empty answer, so answer.front() below is valid. A
// number too big for long long is reported as not a number; one that fits it but not the variable
// is caught later in Store as out of range.
Result<long long> ParseSigned(std::string_view answer) {
  std::string_view digits = answer;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (!AllDigits(digits)) return Reject(InputError::NotNumber);
  // from_chars takes a minus sign but no plus sign.
  std::string_view number = answer.front() == '+' ? digits : answer;
  long long value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || end != number.data() + number.size()) return Reject(InputError::NotNumber);
  return value;
}

// No sign is accepted, so both "+5" and "-1" are reported as not a number.
Result<unsigned long long> ParseUnsigned(std::string_view answer) {
  if (!AllDigits(answer)) return Reject(InputError::NotNumber);
  unsigned long long value = 0;
  auto [end, ec] = std::from_chars(answer.data(), answer.data() + answer.size(), value);
  if (ec != std::errc() || end != answer.data() + answer.size()) return Reject(InputError::NotNumber);
  return value;
}

// The decimal exponent of the leading non-zero digit of a well-formed
// decimal number ("123.4" is 2, "0.05" is -2, "1e9" is 9).
long long OrderOfMagnitude(std::string_view number) {
  std::size_t e = number.find_first_of("eE");
  std::string_view mantissa = number.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = number.substr(e + 1);
    bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // Capping the exponent at a billion keeps a long run of digits from overflowing, and the sign
    // of the result still comes out right for inputs of sensible length.
    for (char c : digits) exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  std::size_t point = mantissa.find('.');
  if (point == std::string_view::npos) point = mantissa.size();
  std::size_t first = mantissa.find_first_not_of("0.");
  // A mantissa of zeros alone has no leading digit and ranks below all other numbers. Returning
  // here also avoids adding a negative exponent to the smallest value.
  if (first == std::string_view::npos) return std::numeric_limits<long long>::min();
  // In "0.05" the point is at 1 and the first non-zero digit at 3, giving -2; in "123.4" they are
  // at 3 and 0, giving 2.
  long long position = first < point ? static_cast<long long>(point - first - 1)
                                     : -static_cast<long long>(first - point);
  return exponent + position;
}

// A decimal number with an optional sign, fraction and exponent. Numbers too
// large for a double are refused; numbers too small for one read as zero.
Result<double> ParseFloat(std::string_view answer) {
  // The syntax is checked by hand because from_chars would also accept "inf" and "nan" and stop
  // quietly at trailing text. The sign is taken off here and put back at the end, as from_chars
  // does not take a plus.
  std::string_view rest = answer;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  std::size_t integer_digits = 0, fraction_digits = 0, pos = 0;
  while (pos < rest.size() && rest[pos] >= '0' && rest[pos] <= '9') ++integer_digits, ++pos;
  if (pos < rest.size() && rest[pos] == '.') {
    ++pos;
    while (pos < rest.size() && rest[pos] >= '0' && rest[pos] <= '9') ++fraction_digits, ++pos;
  }
  // "5." and ".5" pass, but a lone "." has no digit on either side and is refused.
  if (integer_digits + fraction_digits == 0) return Reject(InputError::NotFloatNumber);
  if (pos < rest.size() && (rest[pos] == 'e' || rest[pos] == 'E')) {
    ++pos;
    if (pos < rest.size() && (rest[pos] == '+' || rest[pos] == '-')) ++pos;
    if (!AllDigits(rest.substr(pos))) return Reject(InputError::NotFloatNumber);
    pos = rest.size();
  }
  if (pos != rest.size()) return Reject(InputError::NotFloatNumber);

  double value = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  // from_chars reports both directions with the same code and leaves value unset. "1e400" has
  // magnitude 400 and is refused; "1e-400" has -400 and becomes zero.
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small: the decimal order of magnitude tells which.
    if (OrderOfMagnitude(rest) > 0) return Reject(InputError::NotFloatNumber);
    value = 0;
  } else if (ec != std::errc() || end != rest.data() + rest.size()) {
    return Reject(InputError::NotFloatNumber);
  }
  return negative ? -value : value;
}

template <class T>
Status Store(T& variable, std::string_view answer) {
  if constexpr (std::is_same_v<T, bool>) {
    auto value = ParseBool(answer);
    if (!value) return std::unexpected(value.error());
    variable = *value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    variable = std::string(answer);
  } else if constexpr (std::is_floating_point_v<T>) {
    auto value = ParseFloat(answer);
    if (!value) return std::unexpected(value.error());
    // This matters for float, where "1e39" fits a double but not the variable. For a double the
    // test cannot be true, since ParseFloat returns finite values.
    if (std::abs(*value) > static_cast<double>(std::numeric_limits<T>::max())) return Reject(InputError::OutOfRange);
    variable = static_cast<T>(*value);
  } else if constexpr (kIsSigned<T>) {
    auto value = ParseSigned(answer);
    if (!value) return std::unexpected(value.error());
    // The range is checked before the cast because narrowing would change the number silently: 300
    // would end up as 44 in a signed char.
    if (*value < std::numeric_limits<T>::min() || *value > std::numeric_limits<T>::max()) {
      return Reject(InputError::OutOfRange);
    }
    variable = static_cast<T>(*value);
  } else {
    auto value = ParseUnsigned(answer);
    if (!value) return std::unexpected(value.error());
    // Without this test 256 would be stored as 0 in an unsigned char.
    if (*value > std::numeric_limits<T>::max()) return Reject(InputError::OutOfRange);
    variable = static_cast<T>(*value);
  }
  return {};
}

}  // namespace

// The return after the switch covers a kind_ outside the listed values.
std::string InputErrorRecord::Text() const {
  switch (kind_) {
    case InputError::Empty: return "input is empty";
    case InputError::NotNumber: return "input is not a number";
    case InputError::NotFloatNumber: return "input is not a floating point number";
    case InputError::NotBool: return "input must be 'y', 'n', 'yes' or 'no'";
    case InputError::OutOfRange: return "input is out of range";
  }
  return "input is not acceptable";
}

bool IsInputError(const Error& error, InputError kind) {
  // A failure that carries another sort of record gives null here and so matches no kind.
  const auto* record = error.As<InputErrorRecord>();
  return record != nullptr && record->Kind() == kind;
}

Status CheckDestination(const Destination& destination) {
  return std::visit(
      [](auto* pointer) -> Status {
        using T = std::remove_pointer_t<decltype(pointer)>;
        if (pointer == nullptr) return Fail("invalid destination: nil");
        if constexpr (std::is_same_v<T, std::any>) {
          // The empty callback makes VisitAny a pure type test. An any without a value is refused
          // too, since no accepted type matches it.
          if (!VisitAny(*pointer, [](auto&) {})) {
            return Fail("invalid destination: pointer to an interface of an unknown type " +
                        Demangle(pointer->type().name()));
          }
        }
        return {};
      },
      destination);
}

// The name comes from the pointer's type and the pointer is not followed, so this works for null
// as well. An any is named "*interface {}" whatever it holds.
std::string DestinationTypeName(const Destination& destination) {
  return std::visit([]<class T>(T*) { return "*" + TypeName<T>(); }, destination);
}

bool IsBoolDestination(const Destination& destination) {
  bool is_bool = false;
  VisitValue(destination, [&]<class T>(T&) { is_bool = std::is_same_v<T, bool>; });
  return is_bool;
}

// Gives false when the variable is not a bool or cannot be reached, so ask IsBoolDestination first
// to tell that from a real false.
bool BoolDefault(const Destination& destination) {
  bool value = false;
  VisitValue(destination, [&]<class T>(T& variable) {
    if constexpr (std::is_same_v<T, bool>) value = variable;
  });
  return value;
}

// The casts to the widest integer types select one to_string overload and print a signed char as a
// number, not as a character. An unusable destination gives an empty text.
std::string DefaultText(const Destination& destination) {
  std::string text;
  VisitValue(destination, [&]<class T>(T& variable) {
    if constexpr (std::is_same_v<T, bool>) text = variable ? "true" : "false";
    else if constexpr (std::is_same_v<T, std::string>) text = variable;
    else if constexpr (std::is_floating_point_v<T>) text = FloatText(variable);
    else if constexpr (kIsSigned<T>) text = std::to_string(static_cast<long long>(variable));
    else text = std::to_string(static_cast<unsigned long long>(variable));
  });
  return text;
}

Status StoreAnswer(const Destination& destination, std::string_view answer) {
  // This failure stands when VisitValue finds no variable and the callback does not run; otherwise
  // the result of Store replaces it.
  Status status = Fail("invalid destination: nil");
  VisitValue(destination, [&]<class T>(T& variable) {
    // An any gets a fresh value of the type it holds, stored only on success.
    T fresh = variable;
    status = Store(fresh, answer);
    // Assigning after success keeps the old value, and with it the default, when an answer is
    // refused and the question is asked again.
    if (status) variable = std::move(fresh);
  });
  return status;
}

}  // namespace qn::sdk::terminal
