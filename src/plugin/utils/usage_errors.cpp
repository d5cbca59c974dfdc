/*
 * Builds translated usage errors around a quoted flag list and checks the number of positional
 * arguments. The errors are only constructed here; returning them is up to the caller, except in
 * RequireArguments, which wraps its own.
 */
#include "plugin/utils/usage_errors.h"

#include "plugin/i18n/translate.h"

namespace qn::plugin::utils {

using i18n::T;

std::string QuotedFlagList(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) {
    if (!out.empty()) out += ", ";
    out += "'--" + name + "'";
  }
  return out;
}

// Two separate parameters ensure that the message names at least two flags.
errors::InvalidUsageError NewAtLeastOneFlagsError(const std::string& flag1, const std::string& flag2,
                                                  const std::vector<std::string>& more) {
  std::vector<std::string> names{flag1, flag2};
  names.insert(names.end(), more.begin(), more.end());
  return errors::InvalidUsageError(T("One of these flags is required: {{.Flags}}", {{"Flags", QuotedFlagList(names)}}));
}

errors::InvalidUsageError NewMissingMultipleFlagsError(const std::vector<std::string>& flags) {
  return errors::InvalidUsageError(T("Options {{.Flags}} are missing.", {{"Flags", QuotedFlagList(flags)}}));
}

sdk::Status RequireArguments(const sdk::cli::Invocation& invocation, size_t count, const std::string& input) {
  // Surplus arguments fail just as missing ones do, with the same message.
  if (invocation.Args().size() == count) return {};
  const i18n::TemplateData data{{"Input", input}};
  // Singular and plural are separate whole sentences, so each can be translated on its own.
  return sdk::Fail(errors::InvalidUsageError(count == 1 ? T("{{.Input}} is required.", data)
                                                        : T("{{.Input}} are required.", data)));
}

}  // namespace qn::plugin::utils
