#include "sdk/http/curl_transport.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "sdk/http/curl_failure.h"
#include "sdk/http/curl_library.h"
#include "sdk/http/environment_proxy.h"
#include "sdk/i18n/translate.h"

namespace qn::sdk::http {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kStallTimeout{60};
constexpr long kPieceSize = 256L * 1024;

std::string MebibytesText(std::size_t bytes) {
  return i18n::T("{{.Size}} MiB", {{"Size", std::to_string(bytes >> 20)}});
}

std::string EnvOr(const std::string& value, const char* variable) {
  if (!value.empty()) return value;
  const char* env = std::getenv(variable);
  return env ? std::string(env) : std::string();
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

// What one exchange collects while libcurl runs it.
struct CurlTransport::Exchange {
  const CurlLibrary* lib = nullptr;
  CURL* curl = nullptr;
  Response response;
  bool headers_done = false;
  std::chrono::milliseconds tls_handshake_timeout{0};
  std::optional<Clock::time_point> tls_started_at;
  bool handshake_timed_out = false;
  std::size_t max_body = kMaxJSONReplyBytes;
  bool too_large = false;
  ReplySink* sink = nullptr;            // where a 200 reply's body goes, when set
  std::size_t sunk = 0;                 // bytes given to the sink, for the size limit
  BodySource* source = nullptr;         // the request body read while it is sent, when set
  std::optional<Error> callback_error;  // the sink's or the source's failure
  std::optional<std::string> content_length;       // the reply's declared length, as first given
  std::optional<std::string> conflicting_lengths;  // set when the reply declares two lengths
  // No exception may cross libcurl's frames: a callback that runs out of
  // memory stops the exchange, and RoundTrip throws once libcurl is done.
  bool out_of_memory = false;
  char error_buffer[CURL_ERROR_SIZE] = {};

  // Returning less than was given makes libcurl stop the exchange.
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* exchange = static_cast<Exchange*>(self);
    try {
      if (exchange->response.body_in_sink) return exchange->ToSink(std::string_view(data, size * count));
      return exchange->TakeBody(data, size * count);
    } catch (const std::bad_alloc&) {
      exchange->out_of_memory = true;
      return 0;
    }
  }

  size_t TakeBody(const char* data, size_t length) {
    std::string& body = response.body;
    if (length > max_body - body.size()) {
      too_large = true;
      return 0;
    }
    // Grow geometrically, but never past the limit, so that a body near the
    // limit does not take twice its size. (A string's own reserve may double
    // what is asked for; a fresh string gets exactly the capacity asked.)
    if (body.size() + length > body.capacity()) {
      std::string larger;
      // Powers of two, so that the last step lands on a limit that is one.
      larger.reserve(std::min(max_body, std::bit_ceil(std::max(body.capacity() * 2, body.size() + length))));
      larger.append(body);
      body.swap(larger);
    }
    body.append(data, length);
    return length;
  }

  size_t ToSink(std::string_view bytes) {
    if (bytes.size() > max_body - sunk) {
      too_large = true;
      return 0;
    }
    sunk += bytes.size();
    if (auto written = sink->Write(bytes); !written) {
      callback_error = written.error();
      return 0;
    }
    return bytes.size();
  }

  static size_t OnRead(char* buffer, size_t size, size_t count, void* self) {
    auto* exchange = static_cast<Exchange*>(self);
    auto read = exchange->source->Read(buffer, size * count);
    if (!read) {
      exchange->callback_error = read.error();
      return CURL_READFUNC_ABORT;
    }
    return *read;
  }

  // libcurl sends the body again from its start when it must repeat the
  // request on a fresh connection.
  static int OnSeek(void* self, curl_off_t offset, int origin) {
    auto* exchange = static_cast<Exchange*>(self);
    if (origin != SEEK_SET || offset != 0) return CURL_SEEKFUNC_CANTSEEK;
    if (auto rewound = exchange->source->Rewind(); !rewound) {
      exchange->callback_error = rewound.error();
      return CURL_SEEKFUNC_FAIL;
    }
    return CURL_SEEKFUNC_OK;
  }

  // A reply that declares two different lengths (in two Content-Length
  // lines or one list) cannot be told where it ends: it is refused, as
  // HTTP/1.1 asks. Equal repeats are one length.
  bool SameLength(std::string_view value) {
    for (size_t start = 0; start <= value.size();) {
      size_t comma = std::min(value.find(',', start), value.size());
      std::string one(Trim(value.substr(start, comma - start)));
      if (!content_length) content_length = one;
      if (one != *content_length) {
        conflicting_lengths = *content_length + ", " + one;
        return false;
      }
      start = comma + 1;
    }
    return true;
  }

  // A declared length over the limit stops the exchange before the body
  // comes; one within it is reserved at once, so the body grows in place.
  bool AcceptLength(std::string_view value) {
    if (!SameLength(value)) return false;
    value = *content_length;
    unsigned long long length = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (error != std::errc() || end != value.data() + value.size()) return true;
    if (length > max_body) {
      too_large = true;
      return false;
    }
    if (response.status >= 200 && !(sink != nullptr && response.status == 200)) {
      response.body.reserve(static_cast<std::size_t>(length));
    }
    return true;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* exchange = static_cast<Exchange*>(self);
    try {
      return exchange->TakeHeader(data, size * count);
    } catch (const std::bad_alloc&) {
      exchange->out_of_memory = true;
      return 0;
    }
  }

  size_t TakeHeader(const char* data, size_t length) {
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
      // A status line starts a new response (after an interim 1xx one).
      response.headers.clear();
      content_length.reset();
      headers_done = false;
      std::string_view rest = Trim(line);
      size_t space = rest.find(' ');
      response.protocol = std::string(rest.substr(0, space));
      rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
      space = rest.find(' ');
      response.status = std::atoi(std::string(rest.substr(0, space)).c_str());
      response.reason = space == std::string_view::npos ? std::string() : std::string(Trim(rest.substr(space + 1)));
    } else if (Trim(line).empty()) {
      headers_done = true;
      // Only a success is streamed; a service error is read from memory.
      response.body_in_sink = sink != nullptr && response.status == 200;
      if (response.body_in_sink) {
        if (auto begun = sink->Begin(response); !begun) {
          callback_error = begun.error();
          return 0;
        }
      }
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
      response.headers.push_back({std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
      const Header& header = response.headers.back();
      if (HeaderNameEquals(header.name, "Content-Length") && !AcceptLength(header.value)) return 0;
    }
    return length;
  }

  // The first TLS record in either direction starts the handshake.
  static int OnDebug(CURL*, curl_infotype type, char*, size_t, void* self) {
    auto* exchange = static_cast<Exchange*>(self);
    if ((type == CURLINFO_SSL_DATA_OUT || type == CURLINFO_SSL_DATA_IN) && !exchange->tls_started_at) {
      exchange->tls_started_at = Clock::now();
    }
    return 0;
  }

  // libcurl has one limit for the whole connection phase; the TLS handshake
  // gets its own, shorter one: from its first record until the request can
  // go out.
  bool HandshakeOverdue() {
    if (!tls_started_at || tls_handshake_timeout.count() <= 0) return false;
    curl_off_t handshaken = 0, ready = 0;
    lib->easy_getinfo(curl, CURLINFO_APPCONNECT_TIME_T, &handshaken);
    lib->easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &ready);
    if (handshaken != 0 || ready != 0) return false;
    return Clock::now() - *tls_started_at >= tls_handshake_timeout;
  }
};

namespace {
// Runs the exchange on the multi handle, watching the handshake limit.
CURLcode Perform(const CurlLibrary& lib, CURLM* multi, CurlTransport::Exchange& exchange) {
  if (lib.multi_add_handle(multi, exchange.curl) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_OK;
  int running = 1;
  while (running > 0) {
    if (lib.multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) break;
    if (exchange.HandshakeOverdue()) {
      exchange.handshake_timed_out = true;
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    lib.multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  int left = 0;
  while (CURLMsg* message = lib.multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == exchange.curl) result = message->data.result;
  }
  lib.multi_remove_handle(multi, exchange.curl);
  return result;
}
}  // namespace

std::chrono::seconds DefaultStallTimeout() {
  const char* value = std::getenv("ZEFRACLOUD_HTTP_STALL_TIMEOUT");
  if (value == nullptr) return kStallTimeout;
  std::string_view text(value);
  long long seconds = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || seconds <= 0) return kStallTimeout;
  return std::chrono::seconds(seconds);
}

std::chrono::seconds StallLimit(const CurlOptions& options) {
  if (options.stall_timeout.count() <= 0 || options.timeout.count() <= 0) return options.stall_timeout;
  // Whole seconds, rounded up: the library counts the stall in seconds.
  auto overall = std::chrono::ceil<std::chrono::seconds>(options.timeout);
  return std::max(options.stall_timeout, overall);
}

CurlTransport::CurlTransport(CurlOptions options) : options_(std::move(options)) {}

CurlTransport::~CurlTransport() {
  if (library_ == nullptr) return;
  if (handle_ != nullptr) library_->easy_cleanup(static_cast<CURL*>(handle_));
  if (multi_ != nullptr) library_->multi_cleanup(static_cast<CURLM*>(multi_));
}

namespace {

using HeaderList = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;

// Sets options on one handle and keeps the first one the library refused.
class OptionSetter {
 public:
  OptionSetter(const CurlLibrary& lib, CURL* curl) : lib_(lib), curl_(curl) {}

  template <typename Value>
  void operator()(CURLoption option, Value value) {
    if (failure_) return;
    if (CURLcode code = lib_.easy_setopt(curl_, option, value); code != CURLE_OK) {
      failure_ = "option " + std::to_string(static_cast<int>(option)) + ": " + lib_.easy_strerror(code);
    }
  }

  void Fail(std::string failure) {
    if (!failure_) failure_ = std::move(failure);
  }

  const CurlLibrary& lib() const { return lib_; }
  std::optional<std::string> TakeFailure() { return std::move(failure_); }

 private:
  const CurlLibrary& lib_;
  CURL* curl_;
  std::optional<std::string> failure_;
};

// Where to connect and how: the URL, protocol, limits, keep-alive and the
// server's certificate.
void SetConnectionOptions(OptionSetter& set, const CurlOptions& options, const Request& request,
                          CurlTransport::Exchange& exchange) {
  set(CURLOPT_URL, request.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_PATH_AS_IS, 1L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(CURLOPT_ERRORBUFFER, exchange.error_buffer);
  // Large pieces for large bodies (a document): fewer rounds of the loop,
  // fewer system calls and writes.
  set(CURLOPT_BUFFERSIZE, kPieceSize);
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  if (options.timeout.count() > 0) set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  if (std::chrono::seconds stall = StallLimit(options); stall.count() > 0) {
    // Below 1 KiB a second for that long counts as a stall: a peer that
    // drips a byte now and then must not hold the command for ever.
    set(CURLOPT_LOW_SPEED_LIMIT, 1024L);  // bytes per second
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(stall.count()));
  }
  set(CURLOPT_TCP_KEEPALIVE, 1L);
  set(CURLOPT_TCP_KEEPIDLE, static_cast<long>(options.keep_alive.count()));
  set(CURLOPT_TCP_KEEPINTVL, static_cast<long>(options.keep_alive.count()));
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

  // libcurl copies text options (the body aside): these need not outlive the call.
  std::string ca_file = EnvOr(options.ca_file, "SSL_CERT_FILE");
  std::string ca_dir = EnvOr(options.ca_dir, "SSL_CERT_DIR");
  if (options.insecure_skip_verify) {
    set(CURLOPT_SSL_VERIFYPEER, 0L);
    set(CURLOPT_SSL_VERIFYHOST, 0L);
  } else {
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_file.empty()) set(CURLOPT_CAINFO, ca_file.c_str());
    if (!ca_dir.empty()) set(CURLOPT_CAPATH, ca_dir.c_str());
  }
  // An HTTPS proxy trusts the authorities the user gave for the service
  // (what a corporate proxy's certificate is signed by), and is verified
  // always: switching verification off is for the service alone.
  set(CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
  set(CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
  if (!ca_file.empty()) set(CURLOPT_PROXY_CAINFO, ca_file.c_str());
  if (!ca_dir.empty()) set(CURLOPT_PROXY_CAPATH, ca_dir.c_str());
}

// The method and what is sent: a body source read while it goes out, or a
// body held in memory.
void SetBodyOptions(OptionSetter& set, const Request& request, CurlTransport::Exchange& exchange) {
  if (request.body_source) {
    const auto size = static_cast<curl_off_t>(request.body_source->Size());
    if (request.method == "POST") {
      set(CURLOPT_POST, 1L);
      set(CURLOPT_POSTFIELDSIZE_LARGE, size);
    } else {
      set(CURLOPT_UPLOAD, 1L);
      set(CURLOPT_INFILESIZE_LARGE, size);
      set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    set(CURLOPT_READFUNCTION, &CurlTransport::Exchange::OnRead);
    set(CURLOPT_READDATA, static_cast<void*>(&exchange));
    set(CURLOPT_SEEKFUNCTION, &CurlTransport::Exchange::OnSeek);
    set(CURLOPT_SEEKDATA, static_cast<void*>(&exchange));
    set(CURLOPT_UPLOAD_BUFFERSIZE, kPieceSize);
  } else if (request.method == "GET" && request.body.empty()) {
    set(CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else {
    if (request.method != "POST") set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    bool sends_body = !request.body.empty() || request.method == "POST" || request.method == "PUT" ||
                      request.method == "PATCH";
    if (sends_body) {
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      set(CURLOPT_POSTFIELDS, request.body.data());
    }
  }
}

// The caller's headers, and nothing of the library's own: an empty
// "Name:" line removes a header libcurl would add, "Name;" sends an empty value.
void SetHeaderOptions(OptionSetter& set, const Request& request, HeaderList& headers) {
  auto append = [&](const std::string& line) {
    if (curl_slist* list = set.lib().slist_append(headers.get(), line.c_str())) {
      headers.release();
      headers.reset(list);
    } else {
      set.Fail("out of memory for the request headers");
    }
  };
  for (const Header& header : request.headers) {
    append(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
  }
  for (const char* name : {"Accept", "Expect", "Content-Type"}) {
    if (!HasHeader(request.headers, name)) append(std::string(name) + ":");
  }
  set(CURLOPT_HTTPHEADER, headers.get());
}

// Where the reply's head and body go, and the watch on the TLS handshake.
void SetReplyOptions(OptionSetter& set, const CurlOptions& options, CurlTransport::Exchange& exchange) {
  set(CURLOPT_WRITEFUNCTION, &CurlTransport::Exchange::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&exchange));
  set(CURLOPT_HEADERFUNCTION, &CurlTransport::Exchange::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(&exchange));
  if (options.tls_handshake_timeout.count() > 0) {
    set(CURLOPT_DEBUGFUNCTION, &CurlTransport::Exchange::OnDebug);
    set(CURLOPT_DEBUGDATA, static_cast<void*>(&exchange));
    set(CURLOPT_VERBOSE, 1L);
  }
}

// Sets every option of one exchange on a handle that starts afresh. The
// header list lives in `headers` and the exchange's buffers in `exchange`,
// both beyond the exchange. On failure, which option the library refused.
std::optional<std::string> SetOptions(const CurlLibrary& lib, CURL* curl, const CurlOptions& options,
                                      const Request& request, CurlTransport::Exchange& exchange, HeaderList& headers) {
  OptionSetter set(lib, curl);
  SetConnectionOptions(set, options, request, exchange);
  SetBodyOptions(set, request, exchange);
  SetHeaderOptions(set, request, headers);
  SetReplyOptions(set, options, exchange);
  return set.TakeFailure();
}

// What the library knows about the failed exchange on `curl`. The library
// counts a connection as made only once its TLS handshake is done; one whose
// handshake began (`handshake_started`) was open all the same. `https_proxy`
// is the HTTPS proxy the environment names for the exchange, if any: the
// failure came at it when the last connection went to its port and no
// tunnel was opened through it.
CurlFailure ReadFailure(const CurlLibrary& lib, CURL* curl, CURLcode code, std::string_view detail,
                        bool handshake_started, const std::optional<EnvironmentProxy>& https_proxy) {
  curl_off_t connected = 0, elapsed_us = 0;
  long verify_result = 0, proxy_verify_result = 0, tunnel_status = 0, port = 0;
  lib.easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
  lib.easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &elapsed_us);
  lib.easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verify_result);
  lib.easy_getinfo(curl, CURLINFO_PROXY_SSL_VERIFYRESULT, &proxy_verify_result);
  lib.easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &tunnel_status);
  lib.easy_getinfo(curl, CURLINFO_PRIMARY_PORT, &port);
  return CurlFailure{.code = code,
                     .connected = connected != 0 || handshake_started,
                     .elapsed = std::chrono::microseconds(elapsed_us),
                     .verify_result = verify_result,
                     .proxy_verify_result = proxy_verify_result,
                     .at_proxy = https_proxy && tunnel_status != 200 && port == https_proxy->port,
                     .detail = detail};
}

// The HTTPS proxy the environment names for `url`, if any.
std::optional<EnvironmentProxy> HttpsProxyFor(std::string_view url) {
  auto proxy = EnvironmentProxyFor(url);
  if (proxy && proxy->scheme != "https") proxy.reset();
  return proxy;
}

// The status a proxy refused the tunnel with, or 0.
int TunnelRefusal(const CurlLibrary& lib, CURL* curl) {
  long status = 0;
  lib.easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &status);
  return status == 200 ? 0 : static_cast<int>(status);
}

}  // namespace

Result<Response> CurlTransport::RoundTrip(const Request& request) {
  auto fail = [&](FailureKind kind, std::string detail) {
    return Fail(TransportError(kind, request.method, request.url, std::move(detail)));
  };
  auto loaded = LoadCurl(options_.library);
  if (!loaded) return fail(FailureKind::kLibraryMissing, loaded.error().Text());
  const CurlLibrary& lib = **loaded;
  library_ = &lib;

  // The handle and its connections are kept; its options start afresh.
  if (multi_ == nullptr) multi_ = lib.multi_init();
  if (handle_ == nullptr) {
    handle_ = lib.easy_init();
  } else {
    lib.easy_reset(static_cast<CURL*>(handle_));
  }
  if (handle_ == nullptr || multi_ == nullptr)
    return fail(FailureKind::kOther, "the HTTP library could not make a handle");
  CURL* curl = static_cast<CURL*>(handle_);
  CURLM* multi = static_cast<CURLM*>(multi_);

  Exchange exchange;
  exchange.lib = &lib;
  exchange.curl = curl;
  exchange.tls_handshake_timeout = options_.tls_handshake_timeout;
  exchange.max_body = request.max_reply_bytes;
  exchange.sink = request.reply_sink.get();
  if (request.body_source) {
    // Every send starts from the first byte, a repeat after a renewal too.
    if (auto rewound = request.body_source->Rewind(); !rewound) return Fail(rewound.error());
    exchange.source = request.body_source.get();
  }
  HeaderList headers(nullptr, lib.slist_free_all);
  if (auto refused = SetOptions(lib, curl, options_, request, exchange, headers)) {
    return fail(FailureKind::kOther, "the HTTP library refused " + *refused);
  }

  CURLcode code = Perform(lib, multi, exchange);
  // Options point into this frame; none may outlive it.
  lib.easy_setopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
  if (exchange.out_of_memory) throw std::bad_alloc();
  if (code == CURLE_OK && exchange.headers_done) {
    if (exchange.response.body_in_sink) {
      if (auto ended = exchange.sink->End(); !ended) return Fail(ended.error());
    }
    return std::move(exchange.response);
  }
  if (code == CURLE_OK) code = CURLE_GOT_NOTHING;  // the connection closed inside the reply's head
  // The body's own failure (a full disk, a file that changed) is the one to report.
  if (exchange.callback_error) return Fail(*exchange.callback_error);

  std::string detail = exchange.error_buffer[0] != '\0' ? exchange.error_buffer : lib.easy_strerror(code);
  if (exchange.handshake_timed_out) return fail(FailureKind::kTimeout, "TLS handshake timeout");
  if (exchange.conflicting_lengths) {
    return fail(FailureKind::kOther, i18n::T("the reply declares conflicting lengths (Content-Length: {{.Lengths}})",
                                             {{"Lengths", *exchange.conflicting_lengths}}));
  }
  if (exchange.too_large) {
    return fail(FailureKind::kReplyTooLarge,
                i18n::T("the reply is larger than {{.Limit}}, the most that is read", {{"Limit", MebibytesText(request.max_reply_bytes)}}));
  }

  const auto https_proxy = HttpsProxyFor(request.url);
  const CurlFailure failure =
      ReadFailure(lib, curl, code, detail, exchange.tls_started_at.has_value(), https_proxy);
  FailureKind kind = ClassifyCurlFailure(failure, {.overall = options_.timeout, .stall = StallLimit(options_)});
  // A reply whose head arrived whole is a response with a broken body.
  if (exchange.headers_done && exchange.response.status >= 200 &&
      (kind == FailureKind::kConnectionClosed || kind == FailureKind::kTimeout || kind == FailureKind::kStalled)) {
    exchange.response.body_error = Error(TransportError(kind, request.method, request.url, detail));
    return std::move(exchange.response);
  }
  TransportError error(kind, request.method, request.url, detail);
  error.WithProxyStatus(TunnelRefusal(lib, curl));
  if (failure.at_proxy && error.IsCertificate()) error.AtProxy(https_proxy->Name());
  return Fail(std::move(error));
}

std::shared_ptr<Transport> DefaultTransport() {
  static std::shared_ptr<Transport> transport = std::make_shared<CurlTransport>();
  return transport;
}

}  // namespace qn::sdk::http
