/*
 * Checks how Request turns chained calls into a method, URL, headers and body once Build runs.
 * Mistakes such as a bad URL or a value JSON cannot hold come back as Build's error. The content
 * decides the body: fields alone give a URL-encoded form, files make it multipart, and Body
 * supplies bytes, a stream or JSON. Form and multipart bodies replace a Content-Type set earlier.
 */
#include "sdk/rest/request.h"

#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "support/process.h"

namespace qn::sdk::rest {
namespace {

TEST(RequestBuildTest, QueryParametersMergeWithTheURLsOwnSortedByName) {
  // clang-format off
  struct Case {
    const char* name;
    std::string raw_url;
    std::vector<std::pair<std::string, std::string>> added;
    std::string url;
  } cases[] = {
      {"merged and sorted, values of one name in order", "https://h/v1/gateways?version=1&b=x#frag",
       {{"limit", "50"}, {"b", "y z"}, {"a", "&="}}, "https://h/v1/gateways?a=%26%3D&b=x&b=y+z&limit=50&version=1#frag"},
      {"no added parameters: unchanged and unsorted", "https://h/v1?z=1&a=2", {}, "https://h/v1?z=1&a=2"},
      {"no query yet", "https://h/v1", {{"start", "abc"}}, "https://h/v1?start=abc"},
  };
  // clang-format on
  for (const auto& c : cases) {
    Request request("GET", c.raw_url);
    // Adding a parameter re-encodes and sorts the whole query: "&=" becomes %26%3D and a space
    // becomes +. For b, the URL's own x stays ahead of the added value, and the fragment stays
    // last.
    for (const auto& [name, value] : c.added) request.Query(name, value);
    auto built = request.Build();
    ASSERT_TRUE(built) << c.name;
    EXPECT_EQ(built->url, c.url) << c.name;
    EXPECT_EQ(built->body, "") << c.name;
  }
}

TEST(RequestBuildTest, BadMethodsAndURLsFail) {
  // A method may not contain a space, whereas an empty one, checked below, becomes GET.
  EXPECT_EQ(Request("GE T", "https://h/").Build().error().Text(), "invalid method \"GE T\"");
  EXPECT_EQ(Request("GET", "https://h:port/").Query("a", "1").Build().error().Text(),
            "parse \"https://h:port/\": invalid port \":port\" after host");
  EXPECT_FALSE(Request("GET", "https://h/\n").Build());
  EXPECT_EQ(Request("", "https://h/").Build()->method, "GET");
}

TEST(RequestBuildTest, FormFieldsMakeAFormBodyAndHeadersAreCanonical) {
  Request request("POST", "https://h/token");
  // Names that differ only in case are one header, and Add keeps both values. The JSON type set
  // here loses to the form type.
  request.Set("content-type", "application/json").Add("x-custom-header", "1").Add("X-CUSTOM-HEADER", "2");
  request.Field("scope", "").Field("grant_type", "refresh_token").Field("a b", "c&d");
  auto built = request.Build();
  ASSERT_TRUE(built);
  // Fields are sorted by name, not by call order, and an empty value keeps its equals sign.
  EXPECT_EQ(built->body, "a+b=c%26d&grant_type=refresh_token&scope=");
  EXPECT_EQ(built->headers, (http::Headers{{"Content-Type", "application/x-www-form-urlencoded"},
                                           {"X-Custom-Header", "1"},
                                           {"X-Custom-Header", "2"}}));
}

TEST(RequestBuildTest, CustomBodies) {
  // The length of 10 counts the zero byte: 4 + 1 + 5. Body must not stop at it.
  EXPECT_EQ(Request("PATCH", "https://h/").Body(std::string("raw \0bytes", 10)).Build()->body, std::string("raw \0bytes", 10));
  auto stream = std::make_shared<std::istringstream>("streamed");
  EXPECT_EQ(Request("PUT", "https://h/").Body(stream).Build()->body, "streamed");
  nlohmann::ordered_json value{{"name", "<gw>"}, {"speed", 1000}, {"tags", nullptr}};
  EXPECT_EQ(Request("POST", "https://h/").Body(value).Build()->body,
            R"({"name":"\u003cgw\u003e","speed":1000,"tags":null})");
  // JSON has no NaN. The library would write null without complaint, so Build has to refuse the
  // value itself.
  auto bad = Request("POST", "https://h/").Body(nlohmann::json(std::nan(""))).Build();
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().Text().rfind("Invalid JSON request: ", 0), 0u);
}

TEST(RequestBuildTest, MultipartBodyHasFilePartsFirstWithEscapedNamesAndClosesFiles) {
  qn::testing::TempDir dir;
  qn::testing::WriteFile(dir / "notice.pdf", "%PDF-1.4 bytes");
  // The test keeps a pointer to the stream so that it can see below that Build closed it.
  auto file = std::make_shared<std::ifstream>(dir / "notice.pdf", std::ios::binary);
  Request request("PUT", "https://h/v1/gateways/g/completion_notice");
  // A multipart type must name its boundary, so this value has to be replaced.
  request.Set("Content-Type", "application/json")
      .File("completion\"notice", {"c:\\notice.pdf", file, ""})
      .File("extra", {"x.txt", std::make_shared<std::istringstream>("text"), "text/plain"})
      .Field("note", "one")
      .Field("note", "two");
  auto built = request.Build();
  ASSERT_TRUE(built);
  EXPECT_FALSE(file->is_open());

  std::smatch match;
  const std::string& content_type = built->headers.at(0).value;
  // The boundary is not known in advance; it is captured here to build the expected body.
  ASSERT_TRUE(std::regex_match(content_type, match, std::regex("multipart/form-data; boundary=([0-9a-f]{60})")))
      << content_type;
  // Build also writes the generated type back into the request's own headers.
  EXPECT_EQ(request.header().at("Content-Type").at(0), content_type);
  std::string b = "--" + match[1].str();
  // Quotes and backslashes in names are escaped, and an empty part type becomes
  // application/octet-stream. Repeated fields stay separate parts in call order, and the last
  // delimiter ends with two extra dashes.
  EXPECT_EQ(built->body,
            b + "\r\nContent-Disposition: form-data; name=\"completion\\\"notice\"; filename=\"c:\\\\notice.pdf\"\r\n"
                "Content-Type: application/octet-stream\r\n\r\n%PDF-1.4 bytes\r\n" +
                b + "\r\nContent-Disposition: form-data; name=\"extra\"; filename=\"x.txt\"\r\nContent-Type: text/plain\r\n\r\ntext\r\n" +
                b + "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\none\r\n" +
                b + "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\ntwo\r\n" + b + "--\r\n");
}

}  // namespace
}  // namespace qn::sdk::rest
