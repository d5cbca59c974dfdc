#include "plugin/utils/flag_readers.h"

#include "plugin/errors/invalid_usage_error.h"
#include "plugin/i18n/translate.h"
#include "sdk/cli/flag_parser.h"
#include "sdk/text/failure_value.h"
#include "sdk/text/integer.h"

namespace qn::plugin::utils {
namespace {

std::unexpected<sdk::Error> Missing(std::string_view shown_name) {
  std::string flags = "'--" + std::string(shown_name) + "'";
  return sdk::Fail(errors::InvalidUsageError(i18n::T("Flag {{.Flags}} is required.", {{"Flags", flags}})));
}

}  // namespace

sdk::Result<std::string> ReadStringFlag(const sdk::cli::Invocation& invocation, std::string_view flag,
                                        std::string_view shown_name) {
  if (!invocation.IsSet(flag)) return Missing(shown_name);
  return invocation.String(flag);
}

sdk::Result<std::int64_t> ReadIntFlag(const sdk::cli::Invocation& invocation, std::string_view flag,
                                      std::string_view shown_name) {
  if (!invocation.IsSet(flag)) return Missing(shown_name);
  const std::string& text = invocation.String(flag);
  if (text.empty()) return 0;
  if (auto number = sdk::text::ParseCInteger(text)) return *number;
  return sdk::Fail(MalformedFlagError(i18n::T("Flag '--{{.Flag}}' must be a whole number: {{.Value}}",
                                              {{"Flag", std::string(flag)}, {"Value", sdk::text::CutValue(text)}})));
}

sdk::Result<bool> ReadSwitchFlag(const sdk::cli::Invocation& invocation, std::string_view flag,
                                 std::string_view shown_name) {
  if (!invocation.IsSet(flag)) return Missing(shown_name);
  return invocation.Bool(flag);
}

sdk::Result<bool> ReadBoolTextFlag(const sdk::cli::Invocation& invocation, std::string_view flag,
                                   std::string_view shown_name) {
  if (!invocation.IsSet(flag)) return Missing(shown_name);
  const std::string& text = invocation.String(flag);
  if (text.empty()) return false;
  if (auto value = sdk::cli::ParseBool(text)) return *value;
  return sdk::Fail(MalformedFlagError(
      i18n::T("Flag '--{{.Flag}}' must be true or false: {{.Value}}", {{"Flag", std::string(flag)}, {"Value", sdk::text::CutValue(text)}})));
}

}  // namespace qn::plugin::utils
