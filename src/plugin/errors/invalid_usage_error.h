// A mistake in the command line that a command found itself. The dispatch
// answers it with the command's help and exit status 2.
#pragma once

#include <string>

#include "plugin/i18n/translate.h"
#include "sdk/error.h"

namespace qn::plugin::errors {

class InvalidUsageError : public sdk::ErrorRecord {
 public:
  explicit InvalidUsageError(std::string message = {}) : Message(std::move(message)) {}

  std::string Text() const override {
    if (Message.empty()) return i18n::T("Incorrect Usage.");
    return i18n::T("Incorrect Usage: {{.Error}}", {{"Error", Message}});
  }

  std::string Message;  // already translated; may be empty
};

}  // namespace qn::plugin::errors
