#include "plugin/utils/documents.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "sdk/config/file_error.h"
#include "sdk/config/file_helpers.h"
#include "sdk/config/paths.h"

namespace qn::plugin::utils {

namespace {
constexpr unsigned kDocumentMode = 0644;  // rw-r--r--, less the umask
}  // namespace

sdk::Result<bool> GatewayIsInState(client::gateway::GatewayClient& client, const std::string& id,
                                   const std::string& version, std::string_view state) {
  client::gateway::GetGatewaysIDParams params;
  params.ID = id;
  params.Version = version;
  auto gateway = client.GetGatewaysID(&params);
  if (!gateway) return std::unexpected(gateway.error());
  std::string status = gateway->Payload.OperationalStatus;
  for (char& c : status) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return status == state;
}

sdk::Result<std::string> SaveDocument(const std::string& folder, std::string_view file_name, const std::string& bytes) {
  std::string directory = folder;
  if (directory.empty()) {
    std::error_code error;
    directory = std::filesystem::current_path(error).string();
    if (error) return sdk::Fail(sdk::config::FileError("getwd", ".", error.value()));
  }
  std::string path = directory + "/" + std::string(file_name);
  if (auto written = sdk::config::WriteFileAtomically(path, bytes, /*replace=*/true, kDocumentMode); !written) {
    return std::unexpected(written.error());
  }
  return path;
}

sdk::Result<std::shared_ptr<std::istream>> OpenDocument(const std::string& folder, std::string_view file_name) {
  std::string path = sdk::config::JoinPath(folder, file_name);
  auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
  if (!file->is_open()) return sdk::Fail(sdk::config::FileError("open", path, errno));
  return file;
}

}  // namespace qn::plugin::utils
