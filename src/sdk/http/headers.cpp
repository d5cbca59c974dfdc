/*
 * Matches header names without regard to ASCII case and reads or edits a header list that keeps
 * its order and may repeat a name. Lookup and replacement both go through HeaderNameEquals; names
 * are stored as given, since canonical spelling is a separate step for the caller.
 */
#include <algorithm>

#include "sdk/http/transport.h"

namespace qn::sdk::http {
namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsTokenChar(unsigned char c) {
  static constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={} \t";
  return c > 32 && c < 127 && kSeparators.find(static_cast<char>(c)) == std::string_view::npos;
}
}  // namespace

std::string CanonicalHeaderKey(std::string_view name) {
  // A name with characters outside the token set is left as it stands.
  if (!std::all_of(name.begin(), name.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); })) {
    return std::string(name);
  }
  std::string out(name);
  bool upper = true;
  // A letter is raised at the start and after each hyphen, all others are lowered: "content-TYPE"
  // becomes "Content-Type".
  for (char& c : out) {
    c = upper ? Upper(c) : Lower(c);
    upper = c == '-';
  }
  return out;
}

bool HeaderNameEquals(std::string_view a, std::string_view b) {
  // The sizes must match first, as std::equal takes no end for `b` and would read past a shorter
  // one.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::optional<std::string> GetHeader(const Headers& headers, std::string_view name) {
  for (const Header& header : headers) {
    if (HeaderNameEquals(header.name, name)) return header.value;
  }
  return std::nullopt;
}

bool HasHeader(const Headers& headers, std::string_view name) { return GetHeader(headers, name).has_value(); }

void AddHeader(Headers& headers, std::string_view name, std::string_view value) {
  headers.push_back({std::string(name), std::string(value)});
}

void SetHeader(Headers& headers, std::string_view name, std::string_view value) {
  // Removes every match, so one entry remains, at the end of the list. `name` and `value` must not
  // view strings inside `headers`, which the erasure moves or frees.
  std::erase_if(headers, [&](const Header& header) { return HeaderNameEquals(header.name, name); });
  AddHeader(headers, name, value);
}

}  // namespace qn::sdk::http
