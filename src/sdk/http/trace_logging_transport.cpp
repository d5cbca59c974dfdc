/*
 * Renders an exchange as HTTP/1.1 text and hands it to the trace logger on both sides of the
 * wrapped transport's call. RoundTrip dumps, masks and prints the request, forwards it as it came,
 * then does the same with the response. The dumps are rebuilt from the Request and Response
 * structures, not from the bytes on the wire. DumpRequest and DumpResponse mask nothing
 * themselves, so text for the trace has to go through trace::Sanitize first.
 */
#include "sdk/http/trace_logging_transport.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "sdk/i18n/translate.h"
#include "sdk/terminal/color.h"
#include "sdk/trace/printer.h"
#include "sdk/trace/sanitize.h"

namespace qn::sdk::http {
namespace {

using i18n::T;

// Takes the headers by value, so the caller's own order is kept. The stable sort leaves repeated
// names, such as two Set-Cookie lines, in the order they had.
Headers SortedByName(Headers headers) {
  std::stable_sort(headers.begin(), headers.end(),
                   [](const Header& a, const Header& b) { return CanonicalHeaderKey(a.name) < CanonicalHeaderKey(b.name); });
  return headers;
}

void AppendHeaderLines(std::string& out, const Headers& headers) {
  for (const Header& header : SortedByName(headers)) {
    out += CanonicalHeaderKey(header.name);
    out += ": ";
    out += header.value;
    out += "\r\n";
  }
}

// Host (with port) and the path with its query, from an absolute URL.
std::pair<std::string, std::string> HostAndTarget(const std::string& url) {
  std::string_view rest = url;
  if (size_t scheme = rest.find("://"); scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
  // The fragment goes first: it is not part of what a request sends, and a "/" or "?" inside it
  // must not be taken for the start of the path.
  if (size_t fragment = rest.find('#'); fragment != std::string_view::npos) rest = rest.substr(0, fragment);
  // A query may follow the host with no path between: "h:81?x=1" splits at the "?" and gives host
  // "h:81" and target "/?x=1". With neither sign present the host is all of the rest and the
  // target stays "/".
  size_t slash = rest.find_first_of("/?");
  std::string host(rest.substr(0, slash));
  // User information before the "@" does not belong in a Host line.
  if (size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  std::string target = "/";
  if (slash != std::string_view::npos) {
    std::string_view tail = rest.substr(slash);
    if (tail.front() == '/') tail.remove_prefix(1);
    target += tail;
  }
  return {host, target};
}

bool IsChunked(const Headers& headers) {
  auto coding = GetHeader(headers, "Transfer-Encoding");
  return coding && coding->find("chunked") != std::string::npos;
}

}  // namespace

std::string DumpRequest(const Request& request, bool with_body) {
  auto [host, target] = HostAndTarget(request.url);
  std::string out = request.method + " " + target + " HTTP/1.1\r\n";
  Headers own;
  for (const Header& header : request.headers) {
    if (HeaderNameEquals(header.name, "Host")) {
      // An explicit Host header replaces the URL's host and is kept out of the sorted list, so the
      // dump shows one Host line, ahead of the others.
      host = header.value;
    } else {
      own.push_back(header);
    }
  }
  out += "Host: " + host + "\r\n";
  AppendHeaderLines(out, own);
  out += "\r\n";
  if (with_body) out += request.body;
  return out;
}

Result<std::string> DumpResponse(const Response& response) {
  // Checked before any text is built, so a partial body is not shown as if it were whole.
  if (response.body_error) return Fail(*response.body_error);
  std::string out = fmt::format("{} {:03d}", response.protocol.empty() ? "HTTP/1.1" : response.protocol, response.status);
  if (!response.reason.empty()) out += " " + response.reason;
  out += "\r\n";
  AppendHeaderLines(out, response.headers);
  out += "\r\n";
  // The whole body is shown as a single chunk: 26 bytes become "1a", the bytes, then the closing
  // "0" chunk. An empty body gets the closing chunk alone, because a chunk of size zero already
  // means the end.
  if (IsChunked(response.headers)) {
    // The body is shown in the coding it travelled in.
    if (!response.body.empty()) out += fmt::format("{:x}\r\n{}\r\n", response.body.size(), response.body);
    out += "0\r\n\r\n";
  } else {
    out += response.body;
  }
  return out;
}

std::string FormatRFC3339Local(std::chrono::system_clock::time_point time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  long offset = local.tm_gmtoff;
  if (offset == 0) return std::string(date) + "Z";
  char sign = offset < 0 ? '-' : '+';
  // The sign is taken off before dividing, so that hours and minutes both come out positive:
  // -12600 seconds gives "-", 3 and 30, printed as "-03:30".
  offset = offset < 0 ? -offset : offset;
  return fmt::format("{}{}{:02d}:{:02d}", date, sign, offset / 3600, offset % 3600 / 60);
}

Result<Response> TraceLoggingTransport::RoundTrip(const Request& request) {
  auto& logger = trace::Logger();
  // With tracing off nothing is dumped: a dump copies the whole body (a
  // document may be tens of megabytes) and masking reads all of it.
  if (dynamic_cast<trace::NullLogger*>(&logger) != nullptr) return rt_->RoundTrip(request);
  auto start = std::chrono::system_clock::now();
  // The steady clock measures the elapsed time, since the system clock may be set while the
  // exchange runs; the system clock only supplies the printed times.
  auto start_steady = std::chrono::steady_clock::now();

  // Multipart bodies carry files: they are never read into the trace (nor
  // is any body read from a file while it is sent).
  bool multipart = GetHeader(request.headers, "Content-Type").value_or("").find("multipart/form-data") != std::string::npos;
  // Printed before the request is forwarded, so the trace still holds it when the exchange fails
  // and the function returns without a response to dump.
  logger.Printf("\n%s [%s]\n%s\n", terminal::HeaderColor(T("REQUEST:")), FormatRFC3339Local(start),
                trace::Sanitize(DumpRequest(request, !multipart && !request.body_source)));
  if (multipart) logger.Println("[MULTIPART/FORM-DATA CONTENT HIDDEN]");

  auto response = rt_->RoundTrip(request);
  if (!response) return response;

  auto end = std::chrono::system_clock::now();
  auto elapsed = std::chrono::steady_clock::now() - start_steady;
  double milliseconds = std::chrono::duration<double, std::milli>(elapsed).count();
  auto dump = DumpResponse(*response);
  // A failed dump is only noted in the trace. The caller still gets the response, with its
  // body_error, and decides what to do about it.
  if (!dump) {
    logger.Print(T("An error occurred while dumping response:\n{{.Error}}\n", {{"Error", dump.error().Text()}}));
  } else {
    logger.Printf("\n%s [%s] %s %.0fms\n%s\n", terminal::HeaderColor(T("RESPONSE:")), FormatRFC3339Local(end),
                  terminal::HeaderColor(T("Elapsed:")), milliseconds, trace::Sanitize(*dump));
    // A document written to its file as it arrived is not in memory to show.
    if (response->body_in_sink) logger.Println("[DOCUMENT CONTENT WRITTEN TO FILE]");
  }
  return response;
}

}  // namespace qn::sdk::http
