#include "sdk/http/proxy_passwords.h"

#include <gtest/gtest.h>

#include "sdk/trace/sanitize.h"

namespace qn::sdk::http {
namespace {

using trace::MaskKnownValues;

// A proxy password is masked by value wherever the HTTP library or a server
// quotes it, as the user wrote it and percent-decoded; a short one only
// inside its own URL, where it cannot be a word.
TEST(ProxyPasswordsTest, PasswordsOfProxyURLsAreKnownByValue) {
  MaskProxyPassword("http://alice:S3 cret#P@w@127.0.0.1:3128");
  MaskProxyPassword("carol:Pa%2Fss%40word1@proxy.example:8080");
  MaskProxyPassword("http://bob:pw@127.0.0.1:3128");
  MaskProxyPassword("http://nobody@127.0.0.1:3128");  // no password
  EXPECT_EQ(MaskKnownValues("in 'http://alice:S3 cret#P@w@127.0.0.1:3128' and S3 cret#P@w"),
            "in 'http://alice:[PRIVATE DATA HIDDEN]@127.0.0.1:3128' and [PRIVATE DATA HIDDEN]");
  EXPECT_EQ(MaskKnownValues("carol:Pa%2Fss%40word1@proxy.example Pa/ss@word1 Pa%2fss@word1"),
            "carol:[PRIVATE DATA HIDDEN]@proxy.example [PRIVATE DATA HIDDEN] [PRIVATE DATA HIDDEN]");
  EXPECT_EQ(MaskKnownValues("http://bob:pw@127.0.0.1:3128 pw nobody@127"),
            "http://bob:[PRIVATE DATA HIDDEN]@127.0.0.1:3128 pw nobody@127");
}

}  // namespace
}  // namespace qn::sdk::http
