#include "plugin/utils/documents.h"

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "client/gateways/operations.h"
#include "sdk/config/file_error.h"
#include "sdk/config/paths.h"
#include "sdk/http/file_body_source.h"

namespace qn::plugin::utils {

namespace {
constexpr unsigned kDocumentMode = 0644;  // rw-r--r--, less the umask
}  // namespace

sdk::Result<std::string> GatewayState(client::operation::Client& client, const std::string& id,
                                      const std::string& version) {
  client::gateways::GetGatewaysIDParams params;
  params.ID = id;
  params.Version = version;
  auto gateway = client.Call<client::gateways::GetGatewaysIDOperation>(&params);
  if (!gateway) return std::unexpected(gateway.error());
  std::string status = gateway->Payload.OperationalStatus;
  for (char& c : status) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return status;
}

sdk::Result<sdk::config::ReplacingFile> OpenDownloadTarget(const std::string& folder, std::string_view file_name) {
  std::string directory = folder;
  if (directory.empty()) {
    std::error_code error;
    directory = std::filesystem::current_path(error).string();
    if (error) return sdk::Fail(sdk::config::FileError("getwd", ".", error.value()));
  }
  return sdk::config::ReplacingFile::Open(directory + "/" + std::string(file_name), kDocumentMode);
}

sdk::Result<std::shared_ptr<sdk::http::BodySource>> OpenDocument(const std::string& folder,
                                                                 std::string_view file_name) {
  return sdk::http::OpenFileBody(sdk::config::JoinPath(folder, file_name), sdk::http::kMaxDocumentReplyBytes);
}

}  // namespace qn::plugin::utils
