// libcurl, loaded on first use. Linking it would make every start of the
// program map and relocate the dozens of libraries it pulls in, a cost that
// metadata, help and usage errors must not pay; so it is opened with dlopen
// when the first request goes out, and only the functions used are resolved.
#pragma once

#include <curl/curl.h>

#include <string>

#include "sdk/error.h"

namespace qn::sdk::http {

struct CurlLibrary {
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  void (*easy_reset)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int, int, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  const char* (*multi_strerror)(CURLMcode);
};

// The library loaded from `name` (normally "libcurl.so.4") and initialised;
// loaded once per name for the life of the process. Fails with a text that
// names the library when it is missing or lacks a function.
Result<const CurlLibrary*> LoadCurl(const std::string& name);

}  // namespace qn::sdk::http
