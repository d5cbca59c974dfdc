// The passwords of the proxy variables, made secrets known by value before
// anything can print them (a proxy URL the HTTP library cannot parse is
// quoted whole in its failure).
#pragma once

#include <string_view>

namespace qn::sdk::http {

// Every password in https_proxy, HTTPS_PROXY, http_proxy, HTTP_PROXY,
// all_proxy and ALL_PROXY, as written and percent-decoded. Nothing to do when
// none is set.
void MaskProxyPasswords();

// The same for one proxy URL ("[scheme://]user:password@host[:port]"): its
// user information runs to its last "@", the password from its first ":".
void MaskProxyPassword(std::string_view url);

}  // namespace qn::sdk::http
