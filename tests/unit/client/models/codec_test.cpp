// Decoding service replies into records and writing them back: exact bytes
// for the forms the service sends, and error values for everything else.
#include "client/models/codec.h"

#include <gtest/gtest.h>

#include "client/models/catalogue.h"
#include "client/models/gateway.h"
#include "client/models/page_envelopes.h"
#include "client/models/service_error.h"
#include "client/models/request_bodies.h"
#include "client/models/virtual_connection.h"

namespace qn::client::models {
namespace {

// Decodes `body` as R and writes it back compactly, or returns the error text.
template <Model R>
std::string RoundTrip(std::string_view body) {
  // Failures come back as text with their own prefix, so one string comparison in the tables
  // covers success, a decode failure and a write failure, and the last two cannot be mistaken for
  // each other.
  auto record = Decode<R>(body);
  if (!record) return "error: " + record.error().Text();
  // The text is written from the record's fields and not from the input, so a round trip shows
  // what the record kept, in its own member order.
  auto text = record->MarshalBinary();
  return text ? *text : "write error: " + text.error().Text();
}

using RoundTripFn = std::string (*)(std::string_view);

// A function pointer rather than a type lets one table mix record types: RoundTrip<Gateway> and
// RoundTrip<LocationPage> have the same signature.
struct Case {
  const char* what;
  RoundTripFn fn;
  std::string body;
  std::string want;
};

TEST(ModelCodec, RoundTripsReplyBodies) {
  // clang-format off
  const Case cases[] = {
      {"gateway with every member, an unknown one dropped", RoundTrip<Gateway>,
       R"({"type":"DEDICATED","speed_mbps":1000,"resource_group":{"id":"56969d60-43e9-465c-883c-b9f7363e78e8"},)"
       R"("operational_status":"provisioned","name":"gw1","metered":true,"location_name":"dal03",)"
       R"("location_display_name":"Dallas 3","link_status":"UP","id":"g-1","global":true,"future":[1,{"x":2}],)"
       R"("cross_connect_router":"xcr01.dal03","crn":"crn:v1:a","created_at":"2020-01-02T03:04:05.123456Z",)"
       R"("completion_notice_reject_reason":"blurry","bgp_status":"DOWN","bgp_zefra_cidr":"10.0.0.1/30",)"
       R"("bgp_zefra_asn":13884,"bgp_cer_cidr":"10.0.0.2/30","bgp_base_cidr":"10.0.0.0/30","bgp_asn":64999})",
       R"({"bgp_asn":64999,"bgp_base_cidr":"10.0.0.0/30","bgp_cer_cidr":"10.0.0.2/30","bgp_zefra_asn":13884,)"
       R"("bgp_zefra_cidr":"10.0.0.1/30","bgp_status":"DOWN","completion_notice_reject_reason":"blurry",)"
       R"("created_at":"2020-01-02T03:04:05.123Z","crn":"crn:v1:a","cross_connect_router":"xcr01.dal03",)"
       R"("global":true,"id":"g-1","link_status":"UP","location_display_name":"Dallas 3","location_name":"dal03",)"
       R"("metered":true,"name":"gw1","operational_status":"provisioned",)"
       R"("resource_group":{"id":"56969d60-43e9-465c-883c-b9f7363e78e8"},"speed_mbps":1000,"type":"DEDICATED"})"},
      {"empty gateway: created_at, global and metered always written", RoundTrip<Gateway>, "{}",
       R"({"created_at":"0001-01-01T00:00:00.000Z","global":false,"metered":false})"},
      {"null members are empty", RoundTrip<Gateway>,
       R"({"created_at":null,"name":null,"bgp_asn":null,"global":null,"resource_group":null})",
       R"({"created_at":"0001-01-01T00:00:00.000Z","global":false,"metered":false})"},
      {"an empty date-time text is the Unix epoch", RoundTrip<Gateway>, R"({"created_at":""})",
       R"({"created_at":"1970-01-01T00:00:00.000Z","global":false,"metered":false})"},
      {"the offset is kept", RoundTrip<VirtualConnection>, R"({"created_at":"2020-01-02T03:04:05.1-05:30"})",
       R"({"created_at":"2020-01-02T03:04:05.100-05:30"})"},
      {"a present but empty resource group is kept", RoundTrip<Gateway>, R"({"resource_group":{}})",
       R"({"created_at":"0001-01-01T00:00:00.000Z","global":false,"metered":false,"resource_group":{}})"},
      {"64-bit integers at both ends", RoundTrip<Gateway>,
       R"({"bgp_asn":9223372036854775807,"speed_mbps":-9223372036854775808})",
       R"({"bgp_asn":9223372036854775807,"created_at":"0001-01-01T00:00:00.000Z","global":false,)"
       R"("metered":false,"speed_mbps":-9223372036854775808})"},
      {"html characters escaped, other text kept", RoundTrip<VirtualConnection>,
       R"({"name":"a<b>&c \u00e9\u2028\n"})",
       "{\"created_at\":\"0001-01-01T00:00:00.000Z\",\"name\":\"a\\u003cb\\u003e\\u0026c \xc3\xa9\\u2028\\n\"}"},
      {"virtual connection", RoundTrip<VirtualConnection>,
       R"({"type":"vpc","status":"attached","network_id":"n1","network_account":"acc","name":"vc","id":"v1",)"
       R"("created_at":"2021-05-06T07:08:09Z"})",
       R"({"created_at":"2021-05-06T07:08:09.000Z","id":"v1","name":"vc","network_account":"acc",)"
       R"("network_id":"n1","status":"attached","type":"vpc"})"},
      {"location: mzr false left out", RoundTrip<Locations>, R"({"mzr":false,"name":"dal03","vpc_region":""})",
       R"({"name":"dal03"})"},
      {"location: every member", RoundTrip<Locations>,
       R"({"vpc_region":"us-south","offering_type":"dedicated","name":"dal03","mzr":true,)"
       R"("market_geography":"N/S America","market":"Dallas","location_type":"PoP","display_name":"Dallas 3",)"
       R"("building_colocation_owner":"Owner","billing_location":"us"})",
       R"({"billing_location":"us","building_colocation_owner":"Owner","display_name":"Dallas 3",)"
       R"("location_type":"PoP","market":"Dallas","market_geography":"N/S America","mzr":true,"name":"dal03",)"
       R"("offering_type":"dedicated","vpc_region":"us-south"})"},
      {"router", RoundTrip<CrossConnectRouter>, R"({"total_connections":0,"router_name":"xcr01"})",
       R"({"router_name":"xcr01"})"},
      {"speed", RoundTrip<OfferingSpeed>, R"({"link_speed":1000,"id":"s1"})", R"({"id":"s1","link_speed":1000})"},
      {"gateway page: total_count 0 kept, next link, member order", RoundTrip<GatewayPage>,
       R"({"total_count":0,"next":{"href":"https://x/v1/gateways?start=abc"},"limit":2,)"
       R"("gateways":[{"name":"a"},null],"first":{"href":"https://x/v1/gateways"}})",
       R"({"first":{"href":"https://x/v1/gateways"},"gateways":[{"created_at":"0001-01-01T00:00:00.000Z",)"
       R"("global":false,"metered":false,"name":"a"},{"created_at":"0001-01-01T00:00:00.000Z","global":false,)"
       R"("metered":false}],"limit":2,"next":{"href":"https://x/v1/gateways?start=abc"},"total_count":0})"},
      {"gateway page: absent list is null, absent total_count left out", RoundTrip<GatewayPage>, "{}",
       R"({"gateways":null})"},
      {"gateway page: empty list", RoundTrip<GatewayPage>, R"({"gateways":[],"total_count":5})",
       R"({"gateways":[],"total_count":5})"},
      {"empty link keeps its href", RoundTrip<GatewayPage>, R"({"first":{},"gateways":[]})",
       R"({"first":{"href":""},"gateways":[]})"},
      {"virtual connection page order", RoundTrip<VirtualConnectionPage>,
       R"({"virtual_connections":[],"total_count":1,"limit":1,"first":{"href":"http://h"}})",
       R"({"first":{"href":"http://h"},"limit":1,"total_count":1,"virtual_connections":[]})"},
      {"location page order", RoundTrip<LocationPage>,
       R"({"total_count":1,"next":{"href":"http://n"},"locations":[{"name":"a"}],"limit":1})",
       R"({"limit":1,"locations":[{"name":"a"}],"next":{"href":"http://n"},"total_count":1})"},
      {"router page order", RoundTrip<CrossConnectRouterPage>,
       R"({"total_count":1,"limit":1,"cross_connect_routers":[{"router_name":"r"}]})",
       R"({"cross_connect_routers":[{"router_name":"r"}],"limit":1,"total_count":1})"},
      {"speed page order", RoundTrip<OfferingSpeedPage>,
       R"({"total_count":1,"speeds":[{"link_speed":5}],"limit":1})",
       R"({"limit":1,"speeds":[{"link_speed":5}],"total_count":1})"},
      {"error body", RoundTrip<ServiceError>,
       R"({"trace":"abc","errors":[{"target":{"type":"field","name":"x"},"more_info":"https://d","message":"m",)"
       R"("code":"bad_field"}]})",
       R"({"errors":[{"code":"bad_field","message":"m","more_info":"https://d","target":{"name":"x",)"
       R"("type":"field"}}],"trace":"abc"})"},
      {"empty error body", RoundTrip<ServiceError>, "{}", R"({"errors":null})"},
      {"empty target writes both members", RoundTrip<ServiceErrorItem>, R"({"target":{}})",
       R"({"target":{"name":"","type":""}})"},
      {"a null body is an empty record", RoundTrip<OfferingSpeed>, "null", "{}"},
      {"duplicate members: the last wins", RoundTrip<OfferingSpeed>, R"({"id":"a","id":"b"})", R"({"id":"b"})"},
      {"a wrong duplicate is replaced by a later good one", RoundTrip<Gateway>,
       R"({"resource_group":[],"name":7,"resource_group":{"id":"r"},"name":"n"})",
       R"({"created_at":"0001-01-01T00:00:00.000Z","global":false,"metered":false,"name":"n",)"
       R"("resource_group":{"id":"r"}})"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.body), c.want) << c.what;
}

// The failure text names the type, then the path to the member, then what was expected and found.
// One failure is reported: in {"gateways":[{},{"name":1},{"id":2}],"limit":"x"} three values are
// wrong, and gateways[1].name is named because gateways comes before limit in the table and items
// are taken in order. Syntax outranks a wrong member: {"name":7,"id":"a" "x"} is reported as
// invalid JSON although name is wrong earlier in the text.
TEST(ModelCodec, BadInputIsAnErrorValue) {
  // clang-format off
  struct Bad {
    const char* what;
    RoundTripFn fn;
    // This owns its text because some rows build it by concatenation, and a view of such a
    // temporary would dangle. The row of 100,000 digits, for example, expects 4096 of them quoted
    // and the other 95,904 counted.
    std::string body;
    std::string want;  // the whole error text, or a part of it when it ends in "..."
  } cases[] = {
      {"truncated", RoundTrip<Gateway>, R"({"name":"a)", "error: json: cannot decode Gateway: invalid JSON: ..."},
      {"empty input", RoundTrip<Gateway>, "", "error: json: cannot decode Gateway: invalid JSON: ..."},
      {"trailing data", RoundTrip<Gateway>, "{} {}", "error: json: cannot decode Gateway: invalid JSON: ..."},
      {"text for an integer", RoundTrip<Gateway>, R"({"bgp_asn":"64999"})",
       "error: json: cannot decode Gateway.bgp_asn: expected a 64-bit integer, got string"},
      {"fraction for an integer", RoundTrip<Gateway>, R"({"speed_mbps":1.5})",
       "error: json: cannot decode Gateway.speed_mbps: expected a 64-bit integer, got number 1.5"},
      {"exponent for an integer", RoundTrip<Gateway>, R"({"speed_mbps":1e3})",
       "error: json: cannot decode Gateway.speed_mbps: expected a 64-bit integer, got number 1000.0"},
      {"integer past 64 bits", RoundTrip<Gateway>, R"({"bgp_asn":9223372036854775808})",
       "error: json: cannot decode Gateway.bgp_asn: expected a 64-bit integer, got number 9223372036854775808"},
      {"number past double range", RoundTrip<Gateway>, R"({"x":1e400})",
       "error: json: cannot decode Gateway: invalid JSON: number overflow parsing '1e400'"},
      {"a number of 100,000 digits is cut where it is quoted", RoundTrip<Gateway>,
       R"({"x":)" + std::string(100000, '9') + "}",
       "error: json: cannot decode Gateway: invalid JSON: number overflow parsing '" + std::string(4096, '9') +
       "… (95904 more bytes)'"},
      {"number for a text", RoundTrip<Gateway>, R"({"name":7})",
       "error: json: cannot decode Gateway.name: expected a string, got number 7"},
      {"text for a flag", RoundTrip<Locations>, R"({"mzr":"true"})",
       "error: json: cannot decode Locations.mzr: expected a boolean, got string"},
      {"array for a record", RoundTrip<Gateway>, R"({"resource_group":[]})",
       "error: json: cannot decode Gateway.resource_group: expected an object, got array"},
      {"object for a list", RoundTrip<GatewayPage>, R"({"gateways":{}})",
       "error: json: cannot decode GetGatewaysOKBody.gateways: expected an array, got object"},
      {"bad date-time inside a list item", RoundTrip<GatewayPage>,
       R"({"gateways":[{},{"created_at":"02/01/2020"}]})",
       "error: json: cannot decode GetGatewaysOKBody.gateways[1].created_at: parsing time \"02/01/2020\": "
       "not an RFC 3339 date-time"},
      {"number for a date-time", RoundTrip<VirtualConnection>, R"({"created_at":0})",
       "error: json: cannot decode Virtualconnection.created_at: expected a date-time string, got number 0"},
      {"deep in the error body", RoundTrip<ServiceError>, R"({"errors":[{"target":{"name":1}}]})",
       "error: json: cannot decode Qnerror.errors[0].target.name: expected a string, got number 1"},
      {"the first failing member in table order, wherever it is sent", RoundTrip<Gateway>,
       R"({"type":1,"name":2,"bgp_asn":"x"})",
       "error: json: cannot decode Gateway.bgp_asn: expected a 64-bit integer, got string"},
      {"the first failing item of a list", RoundTrip<GatewayPage>,
       R"({"gateways":[{},{"name":1},{"id":2}],"limit":"x"})",
       "error: json: cannot decode GetGatewaysOKBody.gateways[1].name: expected a string, got number 1"},
      {"a syntax error after a wrong member is the error", RoundTrip<Gateway>, R"({"name":7,"id":"a" "x"})",
       "error: json: cannot decode Gateway: invalid JSON: ..."},
      {"top level not an object", RoundTrip<Gateway>, "[]",
       "error: json: cannot decode Gateway: expected an object, got array"},
      {"invalid UTF-8", RoundTrip<Gateway>, "{\"name\":\"a\xff\"}",
       "error: json: cannot decode Gateway: invalid JSON: ..."},
      {"deeply nested arrays", RoundTrip<Gateway>, "{\"x\":" + std::string(200000, '[') + std::string(200000, ']') + "}",
       "error: json: cannot decode Gateway: invalid JSON: nesting deeper than 10000 levels"},
  };
  // clang-format on
  for (const auto& c : cases) {
    std::string got = c.fn(c.body);
    std::string_view want = c.want;
    // Past the marker the text is the JSON parser's own wording, which these rows do not pin down.
    // The three dots are cut off and the rest is matched as a prefix, so "invalid JSON: ..." asks
    // for "invalid JSON: ".
    if (want.ends_with("...")) {
      EXPECT_TRUE(got.starts_with(want.substr(0, want.size() - 3))) << c.what << ": " << got;
    } else {
      EXPECT_EQ(got, want) << c.what;
    }
  }
}

// Text is read as it is parsed, by a quick reader that leaves what it does not
// know to the full parser; a parsed value is decoded by the same rules. Both
// ways must give the same record or the same failure text.
template <Model R>
std::string FromParsedValue(std::string_view body) {
  // The type name goes in because a syntax error is raised before a record exists, and the text
  // has to name the same type as the other route does: "cannot decode Gateway: invalid JSON".
  auto parsed = ParseJson(body, R::kTypeName);
  if (!parsed) return "error: " + parsed.error().Text();
  // This overload takes the parsed value, so syntax is already settled here and what can still
  // fail is the type or form of a member.
  auto record = Decode<R>(*parsed);
  if (!record) return "error: " + record.error().Text();
  return *record->MarshalBinary();
}

// The loop compares the two routes with each other and not with a fixed text; what the right
// result is stands in the expectations after the loop and in the tables above.
TEST(ModelCodec, TextAndParsedValueDecodeAlike) {
  // 70 levels are far below the limit of 10000, so this is valid input with an ignored member. The
  // id behind it would differ between the routes if one of them lost its place while skipping.
  const std::string deep = "{\"x\":" + std::string(70, '[') + std::string(70, ']') + ",\"id\":\"g\"}";
  // The inputs cover string escapes and surrogate halves, malformed UTF-8, numbers and syntax.
  // Many numbers sit on an edge: eighteen nines still fit 64 bits, 9223372036854775807 is the
  // signed maximum, 18446744073709551615 the unsigned one, and one more than that fits no 64-bit
  // integer. 1e400 is too large for a double, while 1e-400 is too small and rounds to zero.
  const std::string bodies[] = {
      R"({"name":"a\"b\\c\/d\b\f\n\r\t\u0041\u00e9\u20ac\ud83d\ude00\u0000"})",
      "{\"name\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x7f\"}",
      R"({"n\u0061me":"a\n","i\u0064":"\u0067","crn":"c"})",
      R"({"name":"\ud800"})",
      R"({"name":"\udc00x"})",
      R"({"name":"\ud800\u0041"})",
      R"({"name":"\x"})",
      R"({"name":"\u12g4"})",
      "{\"name\":\"\xc0\xaf\"}",
      "{\"name\":\"\xed\xa0\x80\"}",
      "{\"name\":\"\xf4\x90\x80\x80\"}",
      "{\"name\":\"\xe2\x82\"}",
      "{\"name\":\"a\x01\"}",
      R"({"bgp_asn":0,"speed_mbps":-0})",
      R"({"bgp_asn":999999999999999999,"speed_mbps":-999999999999999999})",
      R"({"bgp_asn":9223372036854775807,"speed_mbps":-9223372036854775808})",
      R"({"bgp_asn":18446744073709551615})",
      R"({"bgp_asn":18446744073709551616})",
      R"({"bgp_asn":1.5})",
      R"({"bgp_asn":-1E-2})",
      R"({"bgp_asn":1e400})",
      R"({"bgp_asn":1e-400})",
      R"({"bgp_asn":01})",
      R"({"bgp_asn":1.})",
      R"({"bgp_asn":.5})",
      R"({"bgp_asn":-})",
      R"({"bgp_asn":2e})",
      R"({"x":[1.5e10,-0.0,true,false,null,{"y":{}},[]],"global":true,"metered":false})",
      " \t\n\r{ \"name\" : \"a\" , \"resource_group\" : { } } \n",
      "\xEF\xBB\xBF{}",
      deep,
      R"({"global":tru})",
      R"({"global":truex})",
      R"({"name":nul})",
      R"({"name":"a",})",
      R"({"x":[1,]})",
      R"({"":1,"name":"a"})",
      R"({"name":"a"} x)",
      R"({"name" "a"})",
      "",
      "   ",
      "null",
      R"("text")",
      "7",
  };
  for (const auto& body : bodies) {
    EXPECT_EQ(RoundTrip<Gateway>(body), FromParsedValue<Gateway>(body)) << body;
    // Wrapping puts the same bytes in another position: an empty body becomes an empty list, null
    // becomes an empty gateway, a byte order mark is no longer at the start of the text, and the
    // path of a failing member gains gateways[0].
    std::string page = "{\"gateways\":[" + body + "]}";
    EXPECT_EQ(RoundTrip<GatewayPage>(page), FromParsedValue<GatewayPage>(page)) << page;
  }
  // Escapes, UTF-8 and numbers of every form are read, not only compared.
  EXPECT_EQ(RoundTrip<OfferingSpeed>(R"({"id":"\u00e9\ud83d\ude00\n","link_speed":-12})"),
            "{\"id\":\"\xc3\xa9\xf0\x9f\x98\x80\\n\",\"link_speed\":-12}");
  EXPECT_EQ(RoundTrip<OfferingSpeed>(R"({"x":[1.5e10,-0.0,true,null],"id":"\u0026"})"), R"({"id":"\u0026"})");
  // Escaped member names find their member; a plain string after an escaped one is read whole.
  EXPECT_EQ(RoundTrip<OfferingSpeed>(R"({"\u0069d":"a\tb","link_spee\u0064":3})"), R"({"id":"a\tb","link_speed":3})");
}

TEST(ModelCodec, NestingWithinTheLimitIsFine) {
  // 9000 levels plus the outer object stay under the limit of 10000 that the deeply nested row
  // above exceeds. The id after the brackets proves that the reader came back out to the top
  // level.
  std::string body = "{\"x\":" + std::string(9000, '[') + std::string(9000, ']') + ",\"id\":\"s\"}";
  EXPECT_EQ(RoundTrip<OfferingSpeed>(body), R"({"id":"s"})");
}

TEST(ModelCodec, FailedUnmarshalLeavesTheRecordAlone) {
  Gateway gw;
  gw.Name = "kept";
  // The name is valid and the date is not, so the decode fails as a whole. Were fields written
  // straight into gw, a good member could already have replaced the old one when the bad one is
  // refused.
  EXPECT_FALSE(gw.UnmarshalBinary(R"({"name":"new","created_at":"yesterday"})").has_value());
  EXPECT_EQ(gw.Name, "kept");
  ASSERT_TRUE(gw.UnmarshalBinary(R"({"id":"g"})").has_value());
  EXPECT_EQ(gw.Name, "");  // a good decode replaces the whole record
  EXPECT_EQ(gw.ID, "g");
}

TEST(ModelCodec, RequestBodiesInTableOrder) {
  // Global and metered are not set here and are still written as false, while the unset resource
  // group is left out.
  PostGatewaysBody create{.Name = "gw", .SpeedMbps = 1000, .Type = "dedicated"};
  EXPECT_EQ(*create.MarshalBinary(),
            R"({"global":false,"metered":false,"name":"gw","speed_mbps":1000,"type":"dedicated"})");

  // The group lands between name and speed_mbps although it is assigned last: the order comes from
  // the member table, not from the order of assignment.
  create.ResourceGroup = PostGatewaysParamsBodyResourceGroup{.ID = "rg"};
  create.Global = true;
  EXPECT_EQ(*create.MarshalBinary(), R"({"global":true,"metered":false,"name":"gw",)"
                                     R"("resource_group":{"id":"rg"},"speed_mbps":1000,"type":"dedicated"})");

  // An update carries global routing only when it is set; false is then written.
  EXPECT_EQ(*PatchGatewaysIDBody{}.MarshalBinary(), R"({})");
  // Unset and false must stay different here. With a plain flag, false would either be dropped, so
  // that global routing could not be switched off, or be sent along with a mere change of name.
  EXPECT_EQ(*PatchGatewaysIDBody{.Global = false}.MarshalBinary(), R"({"global":false})");
  // The extra parentheses are needed because the preprocessor does not see braces as grouping: the
  // comma between the two initialisers would otherwise split the macro argument. A single
  // initialiser needs none.
  EXPECT_EQ(*(PatchGatewaysIDBody{.LoaRejectReason = "x&y", .OperationalStatus = "loa_rejected"}.MarshalBinary()),
            R"({"loa_reject_reason":"x\u0026y","operational_status":"loa_rejected"})");
  auto update = PatchGatewaysIDBody{};
  ASSERT_TRUE(update.UnmarshalBinary(R"({"global":false,"name":"n"})"));
  EXPECT_EQ(update.Global, std::optional(false));
  // The same record is decoded into again, so this shows both that null reads as unset and that
  // the false from the previous decode is cleared.
  ASSERT_TRUE(update.UnmarshalBinary(R"({"global":null})"));
  EXPECT_EQ(update.Global, std::nullopt);
  EXPECT_EQ(*(PostGatewaysGatewayIDVirtualConnectionsBody{.Name = "v", .Type = "classic"}.MarshalBinary()),
            R"({"name":"v","type":"classic"})");
  EXPECT_EQ(*(PatchGatewaysGatewayIDVirtualConnectionsIDBody{.Status = "attached"}.MarshalBinary()),
            R"({"status":"attached"})");
}

TEST(ModelCodec, DecodesParsedValuesOfEitherFlavour) {
  // The two values have different types in the JSON library: ordered_json keeps members in the
  // order sent, json sorts them by name. The members are sent here in the reverse of the table's
  // order, which must not matter.
  auto ordered = nlohmann::ordered_json::parse(R"({"link_speed":5,"id":"s"})");
  // The "5" is a text, so this flavour goes down the failure path, and its message has the same
  // form as the one for text input.
  auto sorted = nlohmann::json::parse(R"({"link_speed":"5"})");
  EXPECT_EQ(Decode<OfferingSpeed>(ordered).value(), (OfferingSpeed{.ID = "s", .LinkSpeed = 5}));
  EXPECT_EQ(Decode<OfferingSpeed>(sorted).error().Text(),
            "json: cannot decode Offeringspeed.link_speed: expected a 64-bit integer, got string");
}

TEST(ModelCodec, IndentedForm) {
  auto page = Decode<OfferingSpeedPage>(R"({"speeds":[{"id":"a"}],"limit":1})");
  // The page is dereferenced below, so a failed decode has to end the test here.
  ASSERT_TRUE(page.has_value());
  // The second argument is the indent width: a level adds four spaces, and a space follows the
  // colon. Order and omission are those of the compact form: limit comes before speeds, and the
  // unset link_speed and total_count are left out. No newline follows the last brace.
  EXPECT_EQ(*Marshal(*page, 4),
            "{\n    \"limit\": 1,\n    \"speeds\": [\n        {\n            \"id\": \"a\"\n        }\n    ]\n}");
}

}  // namespace
}  // namespace qn::client::models
