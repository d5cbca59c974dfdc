// printf-style filling of UI texts: the verbs %s, %d, %v and their kin,
// with flags, width and precision. %v prints any value in its plain form
// (text as is, numbers in decimal, booleans as true/false). Filling never
// throws: a verb without an argument, or one that does not suit its
// argument, is marked in the text ("%!d(MISSING)", "%!d(BADTYPE)"), and so
// is a width or precision over a million ("%!s(BADWIDTH)").
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace qn::sdk::terminal {

using FormatArg = std::variant<std::string, long long, unsigned long long, double, bool>;

template <class T>
FormatArg ToFormatArg(const T& value) {
  if constexpr (std::is_same_v<T, bool>) return value;
  else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) return static_cast<long long>(value);
  else if constexpr (std::is_integral_v<T>) return static_cast<unsigned long long>(value);
  else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(value);
  else if constexpr (std::is_convertible_v<const T&, std::string_view>) return std::string(std::string_view(value));
  else if constexpr (std::is_enum_v<T>) return ToFormatArg(static_cast<std::underlying_type_t<T>>(value));
  else static_assert(std::is_enum_v<T>, "fill a format from text, numbers and booleans");
}

std::string FillFormat(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Sprintf(std::string_view format, const Args&... args) {
  const FormatArg filled[] = {ToFormatArg(args)..., FormatArg()};
  return FillFormat(format, std::span<const FormatArg>(filled, sizeof...(Args)));
}

}  // namespace qn::sdk::terminal
