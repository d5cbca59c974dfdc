/*
 * Checks the text a decoded error reply produces and that the record can travel as a general
 * sdk::Error. Decode turns the JSON into a ServiceError, whose text joins its items and then the
 * trace line. That last line appears even when the trace is missing, so an empty body still gives
 * a text.
 */
#include "client/models/service_error.h"

#include <gtest/gtest.h>

namespace qn::client::models {
namespace {

TEST(ServiceError, TextOfTheErrorBody) {
  struct Case {
    const char* body;
    const char* want;
  } cases[] = {
      {R"({"errors":[{"code":"not_found","message":"Gateway not found"}],"trace":"abc"})",
       "Error code: not_found\nError message: Gateway not found\nTrace ID: abc\n"},
      {"{}", "Trace ID: \n"},
      {R"({"errors":[]})", "Trace ID: \n"},
      {R"({"errors":[{"more_info":"https://docs/x","target":{"name":"speed_mbps","type":"field"},)"
       R"("message":"bad speed"},{"code":"quota"}],"trace":"t-1"})",
       "Error message: bad speed\nError target name: speed_mbps, type: field\n"
       "For more details, refer to: https://docs/x\nError code: quota\nTrace ID: t-1\n"},
      // An item without members, also one given as null, leaves an empty line.
      {R"({"errors":[null,{}],"trace":"x"})", "\n\nTrace ID: x\n"},
      {R"({"errors":[{"target":{}}]})", "Error target name: , type: \nTrace ID: \n"},
      // A field's own line breaks are shown escaped: no line of the service's own.
      {R"({"errors":[{"code":"c\nOK","message":"m\r\nGateway deleted","target":{"name":"n\n","type":"t\r"}}],)"
       R"("trace":"t-1\nOK"})",
       "Error code: c\\nOK\nError message: m\\r\\nGateway deleted\nError target name: n\\n, type: t\\r\n"
       "Trace ID: t-1\\nOK\n"},
  };
  for (const auto& c : cases) {
    // A null item decodes like {}, so [null,{}] yields two empty lines before the trace.
    auto body = Decode<ServiceError>(c.body);
    ASSERT_TRUE(body.has_value()) << c.body;
    EXPECT_EQ(body->Error(), c.want) << c.body;
  }
}

TEST(ServiceError, IsATypedError) {
  auto body = Decode<ServiceError>(R"({"errors":[{"code":"not_found"}],"trace":"abc"})");
  ASSERT_TRUE(body.has_value());
  // Converting to sdk::Error keeps the concrete type, so As finds the record again and its members
  // stay readable.
  sdk::Error err = *body;
  ASSERT_NE(err.As<ServiceError>(), nullptr);
  EXPECT_EQ(err.As<ServiceError>()->Trace, "abc");
  EXPECT_EQ(err.Text(), "Error code: not_found\nTrace ID: abc\n");

  // A single item converts too. Its text has no final line break; the body's text adds one after
  // each item.
  sdk::Error item = (*body->Errors)[0];
  EXPECT_EQ(item.Text(), "Error code: not_found");
}

}  // namespace
}  // namespace qn::client::models
