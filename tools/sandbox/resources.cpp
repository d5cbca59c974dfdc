/*
 * Converts gateways and virtual connections between the client's models and the JSON kept in the
 * state file, and reads the clock for new resources. Both save functions go through Plain and both
 * load functions through models::Decode; a gateway also carries across its two sandbox members,
 * which live outside the record.
 */
#include "sandbox/resources.h"

#include <chrono>

#include "sdk/text/base64.h"

namespace qn::tools::sandbox {
namespace {

template <class R>
nlohmann::json Plain(const R& record) {
  // Marshal yields text, so it is parsed back into a value that SaveGateway can add members to;
  // value() throws if the record cannot be written.
  return nlohmann::json::parse(models::Marshal(record).value());
}

}  // namespace

models::DateTime Now() {
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
  // Only the part beyond the whole seconds: 1700000000.25 s since the epoch gives 1700000000 and
  // 250000000.
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds);
  return models::DateTime::FromUnix(seconds.count(), static_cast<std::int32_t>(nanos.count()));
}

nlohmann::json SaveGateway(const GatewayEntry& gateway) {
  nlohmann::json saved = Plain(gateway.record);
  saved["sandbox_loa_reject_reason"] = gateway.loa_reject_reason;
  saved["sandbox_completion_notice"] = sdk::text::Base64Encode(gateway.completion_notice);
  return saved;
}

sdk::Result<GatewayEntry> LoadGateway(const nlohmann::json& saved) {
  auto record = models::Decode<models::Gateway>(saved);
  if (!record) return std::unexpected(record.error());
  GatewayEntry gateway{*record, "", ""};
  // A missing or non-string member is no error and leaves the text empty.
  if (auto reason = saved.find("sandbox_loa_reject_reason"); reason != saved.end() && reason->is_string()) {
    gateway.loa_reject_reason = reason->get<std::string>();
  }
  if (auto notice = saved.find("sandbox_completion_notice"); notice != saved.end() && notice->is_string()) {
    auto document = sdk::text::Base64Decode(notice->get<std::string>(), sdk::text::Base64Alphabet::kStandard);
    if (!document) {
      return sdk::Fail("the saved completion notice of gateway " + record->ID + " is not valid base64");
    }
    gateway.completion_notice = std::move(*document);
  }
  return gateway;
}

nlohmann::json SaveConnection(const models::VirtualConnection& connection) { return Plain(connection); }

sdk::Result<models::VirtualConnection> LoadConnection(const nlohmann::json& saved) {
  return models::Decode<models::VirtualConnection>(saved);
}

}  // namespace qn::tools::sandbox
