/*
 * Opens a libcurl shared object at run time and fills a table of function pointers from it,
 * keeping one outcome per library name. LoadCurl takes the lock and calls Open only for a name not
 * seen before; Open resolves the whole table, then runs the global initialisation. A failure is
 * kept like a success, so later calls for that name return the same error without another try.
 */
#include "sdk/http/curl_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace qn::sdk::http {
namespace {

template <class F>
bool Resolve(void* handle, const char* symbol, F& function) {
  function = reinterpret_cast<F>(dlsym(handle, symbol));
  return function != nullptr;
}

Result<const CurlLibrary*> Open(const std::string& name) {
  void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (handle == nullptr) {
    // Read once and kept: dlerror clears its message, so a second call would return null.
    const char* reason = dlerror();
    return Fail("the HTTP library " + name + " could not be loaded (install libcurl 4): " +
                (reason ? reason : "unknown reason"));
  }
  auto library = std::make_unique<CurlLibrary>();
  CURLcode (*global_init)(long) = nullptr;
  const char* missing = nullptr;
  // After the first miss the remaining lookups are skipped, so the error names the first absent
  // function: without curl_multi_poll, curl_multi_info_read is not looked up.
  auto need = [&](const char* symbol, auto& function) {
    if (missing == nullptr && !Resolve(handle, symbol, function)) missing = symbol;
  };
  need("curl_global_init", global_init);
  need("curl_easy_init", library->easy_init);
  need("curl_easy_cleanup", library->easy_cleanup);
  need("curl_easy_reset", library->easy_reset);
  need("curl_easy_setopt", library->easy_setopt);
  need("curl_easy_perform", library->easy_perform);
  need("curl_easy_getinfo", library->easy_getinfo);
  need("curl_easy_strerror", library->easy_strerror);
  need("curl_slist_append", library->slist_append);
  need("curl_slist_free_all", library->slist_free_all);
  need("curl_multi_init", library->multi_init);
  need("curl_multi_cleanup", library->multi_cleanup);
  need("curl_multi_add_handle", library->multi_add_handle);
  need("curl_multi_remove_handle", library->multi_remove_handle);
  need("curl_multi_perform", library->multi_perform);
  need("curl_multi_poll", library->multi_poll);
  need("curl_multi_info_read", library->multi_info_read);
  need("curl_multi_strerror", library->multi_strerror);
  if (missing != nullptr) {
    // `missing` points to a literal in this program, so it stays readable after the unload.
    dlclose(handle);
    return Fail("the HTTP library " + name + " lacks the function " + missing);
  }
  if (CURLcode code = global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    return Fail("the HTTP library " + name + " could not be initialised: " + library->easy_strerror(code));
  }
  // The library stays loaded until the process ends.
  return library.release();
}

}  // namespace

Result<const CurlLibrary*> LoadCurl(const std::string& name) {
  // Never destroyed: transports and handles that outlive the end of main
  // (static ones) still find their library, and the loaded libraries stay
  // reachable, so a leak checker does not count them.
  static auto& mutex = *new std::mutex;
  static auto& loaded = *new std::map<std::string, Result<const CurlLibrary*>>;
  std::lock_guard lock(mutex);
  auto it = loaded.find(name);
  // Open runs under the lock, so two threads asking for one name cannot both load and initialise
  // it.
  if (it == loaded.end()) it = loaded.emplace(name, Open(name)).first;
  return it->second;
}

}  // namespace qn::sdk::http
