#include "plugin/utils/hints.h"

#include <filesystem>

#include "plugin/i18n/translate.h"
#include "sdk/cli/command.h"
#include "sdk/config/paths.h"
#include "sdk/terminal/control_escapes.h"
#include "sdk/terminal/prompt.h"

namespace qn::plugin::utils {

using i18n::T;

sdk::Error WithHint(const sdk::Error& failure, const std::string& hint) {
  if (hint.empty()) return failure;
  const auto* exit = failure.As<sdk::cli::ExitError>();
  return sdk::cli::ExitError(exit ? exit->status() : 1, hint);
}

std::string FileFlagHint(const std::string& folder, std::string_view file_name) {
  std::error_code error;
  if (folder.empty() || !std::filesystem::exists(folder, error) || std::filesystem::is_directory(folder, error)) {
    return "";
  }
  return T("'--file' takes a folder, into which {{.FileName}} is written.", {{"FileName", std::string(file_name)}});
}

std::string InputFlagHint(const std::string& folder, std::string_view file_name) {
  const std::string path = sdk::config::JoinPath(folder, file_name);
  std::error_code error;
  if (std::filesystem::exists(path, error)) return "";
  return T("'-i' takes the folder that holds {{.FileName}}; the upload looks for {{.Path}}.",
           {{"FileName", std::string(file_name)}, {"Path", sdk::terminal::EscapeControls(path)}});
}

std::string GatewayStateHint(const std::string& state) {
  if (state.empty()) return "";
  return T("The gateway is in the state '{{.State}}'.", {{"State", sdk::terminal::EscapeControls(state)}});
}

std::string ConfirmFailureText(const sdk::Error& error) {
  if (!error.Is<sdk::terminal::InputReadError>()) return error.Text();
  return error.Text() + "\n" + T("Add -f to delete without being asked.");
}

}  // namespace qn::plugin::utils
