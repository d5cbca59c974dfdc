// The offering-speed operation: its path and paging parameters, the speeds
// read from the reply, and its typed failures.
#include <gtest/gtest.h>

#include "client/offering_speeds/operations.h"
#include "client/operation/client.h"
#include "support/fake_plugin_context.h"
#include "support/scripted_transport.h"

namespace qn::client::offering_speeds {
namespace {

using testing::ScriptedTransport;

class LoggedIn : public testing::FakePluginContext {
 public:
  std::string IAMToken() const override { return "Bearer token"; }
};

TEST(OfferingSpeedsClient, SendsTheSpeedsPathAndReadsTheSpeeds) {
  LoggedIn context;
  // Replies are handed out in order, one for each call that reaches the transport: first 200, then
  // 404, then 500. Moving a call below means moving its reply too.
  auto transport = std::make_shared<ScriptedTransport>(std::vector<sdk::Result<sdk::http::Response>>{
      ScriptedTransport::Reply(200, R"({"speeds":[{"id":"speed-1g","link_speed":1000},{"id":"big","link_speed":)"
                                    R"(400000000000}]})"),
      ScriptedTransport::Reply(404, R"({"errors":[{"code":"offering_type_not_found"}],"trace":"t"})"),
      ScriptedTransport::Reply(500, ""),
  });
  operation::ServiceClient client(context, transport, "host.example/v1");

  GetOfferingTypesOfferingTypeSpeedsParams params;
  params.OfferingType = "DEDICATED_HOSTING";
  params.Start = "4";
  params.Version = "2019-12-18";
  auto speeds = client.Call<GetOfferingTypesOfferingTypeSpeedsOperation>(&params);
  ASSERT_TRUE(speeds) << speeds.error().Text();
  ASSERT_TRUE(speeds->Payload.Items);
  ASSERT_EQ(speeds->Payload.Items->size(), 2u);
  // Too large for 32 bits (the unsigned maximum is 4294967295), so a narrower field would not hold
  // this value.
  EXPECT_EQ(speeds->Payload.Items->at(1).LinkSpeed, 400000000000);
  EXPECT_EQ(transport->requests[0].url,
            "https://host.example/v1/offering_types/DEDICATED_HOSTING/speeds?start=4&version=2019-12-18");

  // The parameters are unchanged; only the next scripted reply makes this call fail.
  auto not_found = client.Call<GetOfferingTypesOfferingTypeSpeedsOperation>(&params);
  ASSERT_FALSE(not_found);
  EXPECT_TRUE(not_found.error().Is<GetOfferingTypesOfferingTypeSpeedsNotFound>());
  // The reply gives neither message nor target, so the text has no line for them.
  EXPECT_EQ(not_found.error().Text(), "Error code: offering_type_not_found\nTrace ID: t\n");
  auto broken = client.Call<GetOfferingTypesOfferingTypeSpeedsOperation>(&params);
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().Is<GetOfferingTypesOfferingTypeSpeedsInternalServerError>());
  // An empty body still yields the error type of status 500. The trace line is printed with
  // nothing after it.
  EXPECT_EQ(broken.error().Text(), "Trace ID: \n");

  // Refused before anything is sent, which is why the transport still counts three requests below.
  EXPECT_EQ(client.Call<GetOfferingTypesOfferingTypeSpeedsOperation>(nullptr).error().Text(), "parameter cannot be nil");
  EXPECT_EQ(transport->requests.size(), 3u);
}

}  // namespace
}  // namespace qn::client::offering_speeds
