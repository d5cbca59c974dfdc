// Locale detection: the user's locale as the operating system names it.
#pragma once

#include <string>

namespace qn::plugin::i18n {

class Detector {
 public:
  virtual ~Detector() = default;
  // The user's locale ("de_DE", "de-DE"); empty when it cannot be determined.
  virtual std::string DetectLocale() const = 0;
  // The language part of that locale, the text before the first "-" or "_"
  // ("de"); empty when unknown.
  virtual std::string DetectLanguage() const = 0;
};

// Over the operating system's locale settings (one implementation per platform).
class SystemLocaleDetector : public Detector {
 public:
  std::string DetectLocale() const override;
  std::string DetectLanguage() const override;
};

}  // namespace qn::plugin::i18n
