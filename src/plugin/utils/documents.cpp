#include "plugin/utils/documents.h"

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "client/gateways/operations.h"
#include "plugin/i18n/translate.h"
#include "sdk/config/file_error.h"
#include "sdk/config/paths.h"
#include "sdk/http/decoding_sink.h"
#include "sdk/http/file_body_source.h"
#include "sdk/text/ascii_case.h"

namespace qn::plugin::utils {

namespace {

constexpr unsigned kDocumentMode = 0644;  // rw-r--r--, less the umask
constexpr std::string_view kPdfSignature = "%PDF-";

// Whether the reply's end can be told from a cut connection: a declared
// length, or chunks whose last one marks the end.
bool IsFramed(const sdk::http::Headers& headers) {
  if (sdk::http::HasHeader(headers, "Content-Length")) return true;
  std::string codings;
  for (const auto& header : headers)
    if (sdk::http::HeaderNameEquals(header.name, "Transfer-Encoding")) codings += "," + header.value;
  const std::string last = sdk::text::AsciiLowerTrimmed(std::string_view(codings).substr(codings.rfind(',') + 1));
  return last == "chunked";
}

bool IsHTML(const sdk::http::Headers& headers) {
  const std::string type = sdk::http::GetHeader(headers, "Content-Type").value_or("");
  return sdk::text::AsciiLowerTrimmed(std::string_view(type).substr(0, type.find(';'))) == "text/html";
}

class DocumentFile final : public sdk::http::ReplySink {
 public:
  explicit DocumentFile(sdk::config::ReplacingFile& file) : file_(file) {}

  sdk::Status Begin(const sdk::http::Response& head) override {
    if (!IsFramed(head.headers)) {
      return sdk::Fail(i18n::T("The document's reply has neither a length nor chunked framing, so a cut connection "
                               "could not be told from its end."));
    }
    // An HTML page is taken only when it turns out to be a PDF after all.
    checking_signature_ = IsHTML(head.headers);
    return {};
  }

  sdk::Status Write(std::string_view bytes) override {
    if (!checking_signature_) return file_.Write(bytes);
    start_.append(bytes);
    if (start_.size() < kPdfSignature.size()) return {};
    if (!start_.starts_with(kPdfSignature)) return NotTheDocument();
    checking_signature_ = false;
    std::string start = std::move(start_);
    return file_.Write(start);
  }

  sdk::Status End() override {
    if (checking_signature_) return NotTheDocument();
    return {};
  }

 private:
  static sdk::Status NotTheDocument() {
    return sdk::Fail(i18n::T("An HTML page arrived instead of the document: a proxy or a sign-in page may be in the "
                             "way."));
  }

  sdk::config::ReplacingFile& file_;
  bool checking_signature_ = false;
  std::string start_;  // the body's first bytes while the signature is checked
};

}  // namespace

sdk::Result<std::string> GatewayState(client::operation::Client& client, const std::string& id,
                                      const std::string& version) {
  client::gateways::GetGatewaysIDParams params;
  params.ID = id;
  params.Version = version;
  auto gateway = client.Call<client::gateways::GetGatewaysIDOperation>(&params);
  if (!gateway) return std::unexpected(gateway.error());
  return sdk::text::AsciiLower(gateway->Payload.OperationalStatus);
}

sdk::Result<sdk::config::ReplacingFile> OpenDownloadTarget(const std::string& folder, std::string_view file_name) {
  std::string directory = folder;
  if (directory.empty()) {
    // The error_code overload reports a failed lookup through `error` instead of throwing, so it
    // can be returned like other failures.
    std::error_code error;
    directory = std::filesystem::current_path(error).string();
    if (error) return sdk::Fail(sdk::config::FileError("getwd", ".", error.value()));
  }
  return sdk::config::ReplacingFile::Open(directory + "/" + std::string(file_name), kDocumentMode);
}

sdk::http::BodySink DocumentSink(sdk::config::ReplacingFile& file) {
  return sdk::http::DecodingSink(std::make_shared<DocumentFile>(file), sdk::http::kMaxDocumentReplyBytes);
}

sdk::Result<std::shared_ptr<sdk::http::BodySource>> OpenDocument(const std::string& folder,
                                                                 std::string_view file_name) {
  return sdk::http::OpenFileBody(sdk::config::JoinPath(folder, file_name), sdk::http::kMaxDocumentReplyBytes);
}

}  // namespace qn::plugin::utils
