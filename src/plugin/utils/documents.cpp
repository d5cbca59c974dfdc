#include "plugin/utils/documents.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <sstream>

#include "sdk/config/file_error.h"
#include "sdk/config/file_helpers.h"
#include "sdk/config/paths.h"
#include "sdk/config/replacing_file.h"
#include "sdk/http/transport.h"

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
  auto file = sdk::config::ReplacingFile::Open(directory + "/" + std::string(file_name), kDocumentMode);
  if (!file) return std::unexpected(file.error());
  if (auto written = file->Write(bytes); !written) return std::unexpected(written.error());
  if (auto committed = file->Commit(); !committed) return std::unexpected(committed.error());
  return file->path();
}

sdk::Result<std::shared_ptr<std::istream>> OpenDocument(const std::string& folder, std::string_view file_name) {
  std::string path = sdk::config::JoinPath(folder, file_name);
  auto content = sdk::config::ReadWholeFile(path, sdk::http::kMaxDocumentReplyBytes);
  if (!content) return std::unexpected(content.error());
  return std::make_shared<std::istringstream>(std::move(*content));
}

}  // namespace qn::plugin::utils
