// The location operations: the two path values in their places, paging
// parameters, the router and location lists read from their replies, and
// each operation's own typed failures.
#include <gtest/gtest.h>

#include "client/locations/operations.h"
#include "client/operation/client.h"
#include "support/fake_plugin_context.h"
#include "support/scripted_transport.h"

namespace qn::client::locations {
namespace {

using testing::ScriptedTransport;

class LoggedIn : public testing::FakePluginContext {
 public:
  std::string IAMToken() const override { return "Bearer token"; }
};

// Used with 404, 500 and 400 alike, so the type of a failure depends on the reader and the status,
// not on the code in the body.
constexpr const char* kErrorBody =
    R"({"errors":[{"code":"offering_type_not_found","message":"Unknown offering type"}],"trace":"t"})";

TEST(LocationsClient, SendsTheCataloguePathsAndReadsTheirLists) {
  LoggedIn context;
  // The transport answers in this order, so the three calls below must keep it. The last reply is
  // an empty list, which still counts as a success.
  auto transport = std::make_shared<ScriptedTransport>(std::vector<sdk::Result<sdk::http::Response>>{
      ScriptedTransport::Reply(200, R"({"locations":[{"name":"dal03","mzr":true},{"name":"fra05"}],"limit":2,)"
                                    R"("next":{"href":"https://h/v1/x?start=2"}})"),
      ScriptedTransport::Reply(200, R"({"cross_connect_routers":[{"router_name":"xcr01","total_connections":12}]})"),
      ScriptedTransport::Reply(200, R"({"cross_connect_routers":[]})"),
  });
  operation::ServiceClient client(context, transport, "host.example/v1");

  GetOfferingTypesOfferingTypeLocationsParams locations;
  locations.OfferingType = "dedicated";  // sent as typed
  locations.Version = "2019-12-18";
  auto listed = client.Call<GetOfferingTypesOfferingTypeLocationsOperation>(&locations);
  ASSERT_TRUE(listed) << listed.error().Text();
  ASSERT_TRUE(listed->Payload.Items);
  ASSERT_EQ(listed->Payload.Items->size(), 2u);
  EXPECT_TRUE((*listed->Payload.Items)[0].Mzr);
  // The next link is kept as sent and not followed; the final count of three requests, one per
  // call, confirms it.
  EXPECT_EQ(listed->Payload.Next->Href, "https://h/v1/x?start=2");

  GetLocationsNameOfferingTypesTypeParams routers;
  routers.Name = "dal03";
  // Upper case here and lower case above both reach the path unchanged. Limit is not set, so the
  // query holds start and version alone.
  routers.Type = "DEDICATED";
  routers.Start = "2";
  routers.Version = "2019-12-18";
  auto read = client.Call<GetLocationsNameOfferingTypesTypeOperation>(&routers);
  ASSERT_TRUE(read) << read.error().Text();
  ASSERT_TRUE(read->Payload.Items);
  EXPECT_EQ(read->Payload.Items->at(0).TotalConnections, 12);

  // Each value is one escaped segment in its own place, whatever it holds.
  GetLocationsNameOfferingTypesTypeParams odd;
  // The name holds the other placeholder's text. If type were filled in over the result of name,
  // {type} would be replaced too; instead its braces come out as %7B and %7D. The dots stay plain
  // because the escaped slash makes them part of a longer segment, which is no parent reference.
  odd.Name = "{type}/..";
  odd.Type = "a b";
  odd.Limit = 5;
  // An empty start is dropped and the unset version is absent, which leaves ?limit=5.
  odd.Start = "";
  ASSERT_TRUE(client.Call<GetLocationsNameOfferingTypesTypeOperation>(&odd));

  std::vector<std::string> sent;
  for (const auto& request : transport->requests) sent.push_back(request.method + " " + request.url);
  EXPECT_EQ(sent, (std::vector<std::string>{
                      "GET https://host.example/v1/offering_types/dedicated/locations?version=2019-12-18",
                      "GET https://host.example/v1/locations/dal03/offering_types/DEDICATED?start=2&version=2019-12-18",
                      "GET https://host.example/v1/locations/%7Btype%7D%2F../offering_types/a%20b?limit=5",
                  }));

  EXPECT_EQ(client.Call<GetOfferingTypesOfferingTypeLocationsOperation>(nullptr).error().Text(), "parameter cannot be nil");
  EXPECT_EQ(transport->requests.size(), 3u);
}

TEST(LocationsReaders, EachOperationHasItsOwnTypedFailures) {
  // The base-class reference accepts a temporary reader of either operation. The error is returned
  // by value, so it can be examined after the reader is gone.
  auto failure = [](api_client::ResponseReader&& reader, int status) {
    auto reply = ScriptedTransport::Reply(status, kErrorBody);
    auto read = reader.Read(reply);
    EXPECT_FALSE(read);
    return read ? sdk::Error("no error") : read.error();
  };
  sdk::Error locations_404 = failure(GetOfferingTypesOfferingTypeLocationsReader{}, 404);
  EXPECT_TRUE(locations_404.Is<GetOfferingTypesOfferingTypeLocationsNotFound>());
  // Both operations list 404, yet their types must stay distinct, so that a caller can tell which
  // one failed.
  EXPECT_FALSE(locations_404.Is<GetLocationsNameOfferingTypesTypeNotFound>());
  EXPECT_EQ(locations_404.Text(), "Error code: offering_type_not_found\nError message: Unknown offering type\nTrace ID: t\n");
  EXPECT_TRUE(failure(GetOfferingTypesOfferingTypeLocationsReader{}, 500)
                  .Is<GetOfferingTypesOfferingTypeLocationsInternalServerError>());
  EXPECT_TRUE(failure(GetLocationsNameOfferingTypesTypeReader{}, 404).Is<GetLocationsNameOfferingTypesTypeNotFound>());
  EXPECT_TRUE(failure(GetLocationsNameOfferingTypesTypeReader{}, 500)
                  .Is<GetLocationsNameOfferingTypesTypeInternalServerError>());
  // Not a listed status: still the service's text, but no typed failure.
  sdk::Error bad_request = failure(GetLocationsNameOfferingTypesTypeReader{}, 400);
  EXPECT_FALSE(bad_request.Is<GetLocationsNameOfferingTypesTypeNotFound>());
  // Both texts come from the same body, so a caller who prints the error sees no difference
  // between a typed failure and an untyped one.
  EXPECT_EQ(bad_request.Text(), locations_404.Text());
}

}  // namespace
}  // namespace qn::client::locations
