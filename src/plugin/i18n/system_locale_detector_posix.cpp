// The system locale on POSIX systems: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG, without its encoding (".UTF-8") and modifier
// ("@euro"). "C" and "POSIX" name no language. The locale need not be
// installed on the machine: only the name is read.
#include <cstdlib>

#include "plugin/i18n/detector.h"

namespace qn::plugin::i18n {

std::string SystemLocaleDetector::DetectLocale() const {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string locale(value);
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return "";
    return locale;
  }
  return "";
}

std::string SystemLocaleDetector::DetectLanguage() const {
  const std::string locale = DetectLocale();
  return locale.substr(0, locale.find_first_of("-_"));
}

}  // namespace qn::plugin::i18n
