// Decodes arbitrary bytes into each service record, once as text read as it
// is parsed and once from a parsed value: both give the same record or the
// same failure. Whatever decodes must write back, and what it writes must
// decode to a record that writes the same bytes again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/api_client/messages.h"
#include "client/models/catalogue.h"
#include "client/models/gateway.h"
#include "client/models/page_envelopes.h"
#include "client/models/request_bodies.h"
#include "client/models/service_error.h"
#include "client/models/virtual_connection.h"
#include "sdk/i18n/fill_template.h"
#include "sdk/i18n/translate.h"

// Only the record sources are compiled into this target: the labels of a
// service error's text and the note on a cut value are the English ones,
// filled in as the catalogue would.
std::string qn::client::api_client::T(std::string_view id, const qn::sdk::i18n::TemplateData& data) {
  return qn::sdk::i18n::FillTemplate(id, data);
}
std::string qn::sdk::i18n::T(std::string_view id, const qn::sdk::i18n::TemplateData& data) {
  return qn::sdk::i18n::FillTemplate(id, data);
}

namespace {

using namespace qn::client::models;

[[noreturn]] void Die(std::string_view type, std::string_view what, const std::string& detail) {
  std::fprintf(stderr, "%.*s: %.*s\n%s\n", static_cast<int>(type.size()), type.data(),
               static_cast<int>(what.size()), what.data(), detail.c_str());
  std::abort();
}

// Text read as it is parsed and text parsed into a value first must give the
// same record or the same failure.
template <Model R>
void SameEitherWay(std::string_view bytes, const qn::sdk::Result<R>& from_text) {
  auto parsed = ParseJson(bytes, R::kTypeName);
  auto from_value = parsed ? Decode<R>(*parsed) : qn::sdk::Result<R>(std::unexpected(parsed.error()));
  if (from_text.has_value() != from_value.has_value()) {
    Die(R::kTypeName, "text and parsed value disagree", from_text ? from_value.error().Text() : from_text.error().Text());
  }
  if (!from_text && from_text.error().Text() != from_value.error().Text()) {
    Die(R::kTypeName, "text and parsed value fail differently", from_text.error().Text() + "\n" + from_value.error().Text());
  }
  if (from_text && *Marshal(*from_text) != *Marshal(*from_value)) {
    Die(R::kTypeName, "text and parsed value decode differently", *Marshal(*from_text));
  }
}

template <Model R>
void RoundTrip(std::string_view bytes) {
  auto first = Decode<R>(bytes);
  SameEitherWay(bytes, first);
  if (!first) return;
  (void)Validate(*first);
  auto written = Marshal(*first);
  if (!written) Die(R::kTypeName, "decoded record does not write", written.error().Text());
  auto second = Decode<R>(*written);
  if (!second) Die(R::kTypeName, "written record does not decode", *written + "\n" + second.error().Text());
  auto rewritten = Marshal(*second);
  if (!rewritten || *rewritten != *written) {
    Die(R::kTypeName, "second writing differs", *written + "\n" + (rewritten ? *rewritten : ""));
  }
  auto indented = Marshal(*first, 4);
  if (!indented) Die(R::kTypeName, "indented form fails", indented.error().Text());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RoundTrip<Gateway>(bytes);
  RoundTrip<VirtualConnection>(bytes);
  RoundTrip<Locations>(bytes);
  RoundTrip<CrossConnectRouter>(bytes);
  RoundTrip<OfferingSpeed>(bytes);
  RoundTrip<GatewayPage>(bytes);
  RoundTrip<VirtualConnectionPage>(bytes);
  RoundTrip<LocationPage>(bytes);
  RoundTrip<CrossConnectRouterPage>(bytes);
  RoundTrip<OfferingSpeedPage>(bytes);
  RoundTrip<PostGatewaysBody>(bytes);
  RoundTrip<PatchGatewaysIDBody>(bytes);
  RoundTrip<PostGatewaysGatewayIDVirtualConnectionsBody>(bytes);
  RoundTrip<PatchGatewaysGatewayIDVirtualConnectionsIDBody>(bytes);
  RoundTrip<ServiceError>(bytes);
  return 0;
}
