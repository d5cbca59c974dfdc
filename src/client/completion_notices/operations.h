// The completion-notice operations: the download of a gateway's completion
// notice and the upload of a new one. The document travels as raw bytes:
// a download's payload is the reply body as received, never decoded; the
// upload is a multipart form with one file part.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "client/api_client/api_client.h"
#include "client/operation/params.h"
#include "client/operation/reader.h"
#include "client/operation/results.h"

namespace qn::client::completion_notices {

namespace op = operation;
using api_client::APIClient;

// The form field and file name of the uploaded document, whatever the name
// of the local file.
inline constexpr std::string_view kUploadField = "upload";
inline constexpr std::string_view kUploadFileName = "completion_notice.pdf";

// ---- parameter records (fields in alphabetical order) ----

struct GetGatewaysGatewayIDCompletionNoticesParams : op::Params<GetGatewaysGatewayIDCompletionNoticesParams> {
  std::string GatewayID;
  std::string Version;

  static constexpr auto Fields() {
    using P = GetGatewaysGatewayIDCompletionNoticesParams;
    return std::tuple{op::Path("{gateway_id}", &P::GatewayID), op::Version(&P::Version)};
  }
};

// `Upfile` is read to its end (and closed, when it is a file) while the
// request is built; the built body is what a repeat after a token renewal
// sends again.
struct PutGatewaysGatewayIDCompletionNoticesParams : op::Params<PutGatewaysGatewayIDCompletionNoticesParams> {
  std::string GatewayID;
  std::shared_ptr<std::istream> Upfile;
  std::string Version;

  static constexpr auto Fields() {
    using P = PutGatewaysGatewayIDCompletionNoticesParams;
    return std::tuple{op::Path("{gateway_id}", &P::GatewayID), op::File(kUploadField, kUploadFileName, &P::Upfile),
                      op::Version(&P::Version)};
  }
};

// ---- success records: the reply bytes ----

using GetGatewaysGatewayIDCompletionNoticesOK = op::PayloadResult<std::string>;
using PutGatewaysGatewayIDCompletionNoticesCreated = op::PayloadResult<std::string>;

// ---- operation tables ----

struct GetGatewaysGatewayIDCompletionNoticesOperation {
  static constexpr auto kVerb = &APIClient::GET;
  static constexpr std::string_view kPath = "/gateways/{gateway_id}/completion_notices";
  static constexpr int kSuccess = 200;
  using Params = GetGatewaysGatewayIDCompletionNoticesParams;
  using Success = GetGatewaysGatewayIDCompletionNoticesOK;
  using Failures = op::Statuses<404, 500>;
};

struct PutGatewaysGatewayIDCompletionNoticesOperation {
  static constexpr auto kVerb = &APIClient::PUT;
  static constexpr std::string_view kPath = "/gateways/{gateway_id}/completion_notices";
  static constexpr int kSuccess = 201;
  using Params = PutGatewaysGatewayIDCompletionNoticesParams;
  using Success = PutGatewaysGatewayIDCompletionNoticesCreated;
  using Failures = op::Statuses<400, 404, 500>;
};

}  // namespace qn::client::completion_notices
