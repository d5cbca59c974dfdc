// For the tests that speak HTTP to the sandbox themselves (through
// SandboxFixture::Client): the API version query every service request
// carries and the header that sends an access token.
#pragma once

#include <string>

#include <httplib.h>

namespace qn::testing {

inline const std::string kVersion = "version=2019-12-18";

inline httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

}  // namespace qn::testing
