// Validate checks the constraints of the records' member tables and reports
// every broken rule at once.
#include "client/models/validation.h"

#include <gtest/gtest.h>

#include "client/models/catalogue.h"
#include "client/models/gateway.h"
#include "client/models/page_envelopes.h"
#include "client/models/service_error.h"
#include "client/models/request_bodies.h"
#include "client/models/virtual_connection.h"

namespace qn::client::models {
namespace {

// Decodes `body` as R and validates it; "" when valid, else the error text.
template <Model R>
std::string Check(std::string_view body) {
  // A body that cannot be decoded comes back as text starting with "decode: ". No row of the table
  // expects that, so a malformed fixture fails its comparison instead of the code reading a record
  // that is not there. Bodies that break rules must therefore still decode.
  auto record = Decode<R>(body);
  if (!record) return "decode: " + record.error().Text();
  // Called without a registry, so the default formats apply; FormatRegistryIsReplaceable below
  // covers the overload that takes one.
  auto st = record->Validate();
  if (st) return "";
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used in a
  // function returning a string. The text is still returned, so the row's comparison runs as well.
  // The `template` keyword is needed because the type of `st` depends on R.
  EXPECT_NE(st.error().template As<ValidationError>(), nullptr);
  return st.error().Text();
}

// Whole texts are compared, so the order of the failures matters too: they are expected sorted by
// member name, not in the order of the JSON. In the links row the body gives first, next,
// gateways, limit, and the failures come as first, gateways, limit, next. List items are named by
// their zero-based index: of three gateways, item 1 is reported and the equally wrong item 2 is
// not. A limit of 0 counts as unset and passes, while -3 breaks the minimum of 1.
TEST(ModelValidation, ReportsEveryBrokenRule) {
  // clang-format off
  struct Case {
    // Label for the failure message. Some rows leave it empty, which is why the loop prints the
    // body next to it.
    const char* what;
    // Each Check<R> has this same signature whatever R is, so records of different types can share
    // one table.
    std::string (*fn)(std::string_view);
    const char* body;
    // The complete expected text, with "" for a valid record. The prefix before a member, such as
    // getGatewaysOK or body, is part of it.
    const char* want;
  } cases[] = {
      {"a full gateway", Check<Gateway>,
       R"({"bgp_status":"UP","link_status":"DOWN","created_at":"2020-01-02T03:04:05Z",)"
       R"("resource_group":{"id":"56969D60-43e9-465c-883c-b9f7363e78e8"}})",
       ""},
      {"empty records are valid", Check<Gateway>, "{}", ""},
      {"gateway states and resource group", Check<Gateway>,
       R"({"bgp_status":"up","link_status":"SIDEWAYS","resource_group":{"id":"56969d6043e9465c883cb9f7363e78e8"}})",
       "validation failure list:\n"
       "bgp_status in body should be one of [DOWN UP]\n"
       "link_status in body should be one of [DOWN UP]\n"
       "resource_group.id in body should match "
       "'^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$'"},
      {"virtual connection states", Check<VirtualConnection>, R"({"status":"gone","type":"VPC"})",
       "validation failure list:\n"
       "status in body should be one of [pending attached approval_pending rejected expired deleting "
       "detached_by_network_pending detached_by_network]\n"
       "type in body should be one of [classic vpc]"},
      {"the item list is required", Check<GatewayPage>, R"({"limit":101,"total_count":-1})",
       "validation failure list:\n"
       "getGatewaysOK.gateways in body is required\n"
       "getGatewaysOK.limit in body should be less than or equal to 100\n"
       "getGatewaysOK.total_count in body should be greater than or equal to 0"},
      {"an empty list, limit 0 (unset) and total_count 0 are fine", Check<GatewayPage>,
       R"({"gateways":[],"limit":0,"total_count":0})", ""},
      {"links need an http(s) href; the list stops at its first bad item", Check<GatewayPage>,
       R"({"first":{},"next":{"href":"ftp://x"},"gateways":[{},{"bgp_status":"x"},{"link_status":"y"}],"limit":-3})",
       "validation failure list:\n"
       "getGatewaysOK.first.href in body is required\n"
       "getGatewaysOK.gateways.1.bgp_status in body should be one of [DOWN UP]\n"
       "getGatewaysOK.limit in body should be greater than or equal to 1\n"
       "getGatewaysOK.next.href in body should match "
       "'^http(s)?:\\/\\/([^\\/?#]*)([^?#]*)(\\?([^#]*))?(#(.*))?$'"},
      {"the other envelopes name their replies", Check<VirtualConnectionPage>, "{}",
       "validation failure list:\ngetGatewaysGatewayIdVirtualConnectionsOK.virtual_connections in body is required"},
      {"", Check<LocationPage>, "{}",
       "validation failure list:\ngetOfferingTypesOfferingTypeLocationsOK.locations in body is required"},
      {"", Check<CrossConnectRouterPage>, "{}",
       "validation failure list:\ngetLocationsNameOfferingTypesTypeOK.cross_connect_routers in body is required"},
      {"", Check<OfferingSpeedPage>, R"({"speeds":[{}],"next":{"href":"https://h/p?start=1"}})",
       ""},
      {"error body", Check<ServiceError>,
       R"({"errors":[{"code":"Not-Found","more_info":"docs","target":{"type":"cookie"}}],"trace":"a b"})",
       "validation failure list:\n"
       "errors.0.code in body should match '^[a-z]+(_[a-z]+)*$'\n"
       "errors.0.more_info in body should match "
       "'^http(s)?:\\/\\/([^\\/?#]*)([^?#]*)(\\?([^#]*))?(#(.*))?$'\n"
       "errors.0.target.name in body is required\n"
       "errors.0.target.type in body should be one of [field parameter header]\n"
       "trace in body should match '^[a-zA-Z0-9_-]+$'"},
      {"error body without errors", Check<ServiceError>, R"({"trace":"Ab-9_"})",
       "validation failure list:\nerrors in body is required"},
      {"create body: resource group is a uuid", Check<PostGatewaysBody>, R"({"resource_group":{"id":"nope"}})",
       "validation failure list:\nbody.resource_group.id in body must be of type uuid: \"nope\""},
      {"create body: uuid without hyphens", Check<PostGatewaysBody>,
       R"({"resource_group":{"id":"56969D6043E9465C883CB9F7363E78E8"}})", ""},
      {"update states", Check<PatchGatewaysIDBody>, R"({"operational_status":"provisioned"})",
       "validation failure list:\nbody.operational_status in body should be one of [loa_accepted loa_rejected]"},
      {"", Check<PatchGatewaysGatewayIDVirtualConnectionsIDBody>, R"({"status":"pending"})",
       "validation failure list:\nbody.status in body should be one of [attached rejected]"},
      {"", Check<PostGatewaysGatewayIDVirtualConnectionsBody>, R"({"name":"v"})", ""},
      {"", Check<Locations>, R"({"mzr":true})", ""},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.body), c.want) << c.what << " " << c.body;
}

// Checks the failure as data, for callers that do not want to parse the text. The member's full
// name and the place are separate fields: the leading "body." belongs to the name, and `in` holds
// the place on its own.
TEST(ModelValidation, FailuresCarryNameAndPlace) {
  // Uses the free function, where Check goes through the member. Only one field is given, so the
  // others stay unset and must add no failure of their own.
  auto st = Validate(PatchGatewaysIDBody{.OperationalStatus = "x"});
  ASSERT_FALSE(st.has_value());
  const auto* failures = st.error().As<ValidationError>();
  // As yields null for an error of another type, so this has to stop the test before the pointer
  // is used.
  ASSERT_NE(failures, nullptr);
  // Must be an ASSERT: the lines below index element 0, which an empty list does not have.
  ASSERT_EQ(failures->Failures().size(), 1u);
  EXPECT_EQ(failures->Failures()[0].name, "body.operational_status");
  EXPECT_EQ(failures->Failures()[0].in, "body");
}

TEST(ModelValidation, FormatRegistryIsReplaceable) {
  FormatRegistry strict;
  // The checker receives the value in its text form, so a rule on the final letter can tell UTC
  // from a numeric offset.
  strict.Add("date-time", [](std::string_view v) { return v.ends_with("Z"); });
  VirtualConnection vc;
  // Second 0 of the epoch at an offset of 3600 seconds, which reads as 01:00 with +01:00. The text
  // ends in "0", not "Z", so the strict rule refuses it.
  vc.CreatedAt = DateTime::FromUnix(0, 0, 3600);
  // The same record passes with the default formats, which shows that the failure below comes from
  // the replaced rule alone.
  EXPECT_TRUE(vc.Validate().has_value());
  auto st = vc.Validate(strict);
  ASSERT_FALSE(st.has_value());
  // The name has no prefix here because the record is validated by itself, not as part of a reply
  // or a request body.
  EXPECT_EQ(st.error().Text(),
            "validation failure list:\ncreated_at in body must be of type date-time: \"1970-01-01T01:00:00.000+01:00\"");
}

}  // namespace
}  // namespace qn::client::models
