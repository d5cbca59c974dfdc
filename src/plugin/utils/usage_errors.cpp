/*
 * Builds the usage errors for missing flags and for a wrong number of positional arguments. Both
 * flag errors pass their names through QuotedFlagList and hand the finished list to a translated
 * template as one value, so a translation places the list as a whole. RequireArguments compares
 * only the number of arguments, not their contents.
 */
#include "plugin/utils/usage_errors.h"

#include "plugin/i18n/translate.h"

namespace qn::plugin::utils {

using i18n::T;

std::string QuotedFlagList(const std::vector<std::string>& names) {
  // The mark between the names of a list is the language's own.
  const std::string separator = names.size() > 1 ? T(", ") : std::string();
  std::string out;
  for (const auto& name : names) {
    // The separator goes in only once something is written: with ", " the names a and b give
    // '--a', '--b', and no names give an empty string.
    if (!out.empty()) out += separator;
    out += "'--" + name + "'";
  }
  return out;
}

errors::InvalidUsageError NewAtLeastOneFlagsError(const std::string& flag1, const std::string& flag2,
                                                  const std::vector<std::string>& more) {
  std::vector<std::string> names{flag1, flag2};
  names.insert(names.end(), more.begin(), more.end());
  return errors::InvalidUsageError(T("One of these flags is required: {{.Flags}}", {{"Flags", QuotedFlagList(names)}}));
}

errors::InvalidUsageError NewMissingMultipleFlagsError(const std::vector<std::string>& flags) {
  return errors::InvalidUsageError(T("Options {{.Flags}} are missing.", {{"Flags", QuotedFlagList(flags)}}));
}

sdk::Status RequireArguments(const sdk::cli::Invocation& invocation, std::string_view name) {
  // The count must match exactly, so a surplus argument fails with the same message as a missing
  // one.
  if (invocation.Args().size() == 1) return {};
  return sdk::Fail(errors::InvalidUsageError(T("{{.Input}} is required.", {{"Input", std::string(name)}})));
}

sdk::Status RequireArguments(const sdk::cli::Invocation& invocation, std::string_view first, std::string_view second) {
  if (invocation.Args().size() == 2) return {};
  return sdk::Fail(errors::InvalidUsageError(
      T("{{.First}} and {{.Second}} are required.", {{"First", std::string(first)}, {"Second", std::string(second)}})));
}

}  // namespace qn::plugin::utils
