#include "sdk/config/configured_locale.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/config/disk_persistor.h"
#include "sdk/config/file_helpers.h"
#include "sdk/config/paths.h"
#include "sdk/json/fast_reader.h"

namespace qn::sdk::config {
namespace {

// The parsers' events, of which only the string value of a "Locale" key of
// the outermost object is kept. The quick reader hands texts as views, the
// full parser as strings.
class LocaleFinder {
 public:
  bool null() { return Value(); }
  bool boolean(bool) { return Value(); }
  bool number_integer(std::int64_t) { return Value(); }
  bool number_unsigned(std::uint64_t) { return Value(); }
  bool number_float(double, const std::string&) { return Value(); }
  bool binary(nlohmann::json::binary_t&) { return Value(); }
  bool string(std::string_view value) {
    if (at_locale_) locale_.assign(value);
    at_locale_ = false;
    return true;
  }
  bool string(std::string& value) { return string(std::string_view(value)); }
  bool start_object(std::size_t = 0) {
    if (depth_ == 0) object_ = true;
    Value();
    ++depth_;
    return true;
  }
  bool key(std::string_view name) {
    at_locale_ = depth_ == 1 && name == "Locale";
    return true;
  }
  bool key(std::string& name) { return key(std::string_view(name)); }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t = 0) {
    Value();
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

  std::string Locale() && { return object_ ? std::move(locale_) : std::string(); }

 private:
  // A value other than a string: a "Locale" of another kind configures none.
  bool Value() {
    // Clearing makes the last member count: {"Locale": "de", "Locale": 5} ends up empty, not "de".
    if (at_locale_) locale_.clear();
    at_locale_ = false;
    return true;
  }

  int depth_ = 0;
  bool object_ = false;
  bool at_locale_ = false;
  std::string locale_;
};

}  // namespace

std::string LocaleMember(std::string_view content) {
  if (LocaleFinder quick; json::FastJsonReader(content, quick).Read()) return std::move(quick).Locale();
  // What the quick reader leaves (an error among it), the full parser decides.
  LocaleFinder finder;
  if (!nlohmann::json::sax_parse(content.begin(), content.end(), &finder)) return "";
  return std::move(finder).Locale();
}

std::string ConfiguredLocale() {
  const std::string path = ConfigFilePath();
  if (!FileExists(path)) return "";
  // The read is limited to the size DiskPersistor allows, and a failed read ends as an empty
  // locale, not as an error.
  Result<std::string> content = ReadWholeFile(path, DiskPersistor::kMaxFileSize);
  return content ? LocaleMember(*content) : "";
}

}  // namespace qn::sdk::config
