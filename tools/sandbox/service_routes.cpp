// The service's twelve operations under /v1: every request carries a valid
// access token and the API version date; lists come in page envelopes with
// first and next links; failures carry the service's error body. Request
// bodies, replies and envelopes are the client's models, written by their
// encoders.
#include <algorithm>
#include <charconv>
#include <functional>
#include <regex>
#include <string_view>

#include <httplib.h>

#include "client/models/page_envelopes.h"
#include "sandbox/catalogue.h"
#include "sandbox/pdf.h"
#include "sandbox/request_bodies.h"
#include "sandbox/resources.h"
#include "sandbox/sandbox.h"
#include "sandbox/service_error.h"

namespace qn::tools::sandbox {
namespace {

using httplib::Request;
using httplib::Response;

// What an operation answers when it succeeds: a status and, unless the
// status stands alone (204), a body of the given type.
struct Reply {
  int status = 200;
  std::string body;
  // Empty means no body: Serve then sets the status alone.
  std::string content_type;
};

// A success or the service error to answer instead.
using Answer = StateResult<Reply>;

// A record in its JSON form.
template <class R>
Answer Json(int status, const R& record) {
  // Encoding can fail, and that failure is turned into a 500 answer here so that callers can
  // return Json's result directly.
  auto written = models::Marshal(record);
  if (!written) {
    return std::unexpected(
        ServiceError{500, "internal_error", "The reply cannot be written: " + written.error().Text(), "", ""});
  }
  return Reply{status, std::move(*written), "application/json"};
}

// Lets a handler pass a state call's result straight through: an error keeps its own status, and
// `status` applies only to a success.
template <class R>
Answer Json(int status, const StateResult<R>& record) {
  if (!record) return std::unexpected(record.error());
  return Json(status, *record);
}

// A document's bytes, sent as they are.
Answer Pdf(StateResult<std::string> document) {
  if (!document) return std::unexpected(document.error());
  return Reply{200, std::move(*document), "application/pdf"};
}

// A status alone, once `done` succeeded.
Answer Bare(int status, const StateResult<void>& done) {
  if (!done) return std::unexpected(done.error());
  return Reply{status, "", ""};
}

// The bearer token of the request, checked with the identity service.
StateResult<void> Authorize(RouteContext& ctx, const Request& req) {
  std::string header = req.get_header_value("Authorization");
  std::string token;
  // The scheme is matched without regard to case, and a size above 7 demands at least one
  // character after it: "bearer abc" gives abc, while "Bearer " alone leaves the token empty and
  // ends as missing_token.
  if (header.size() > 7 && strncasecmp(header.c_str(), "Bearer ", 7) == 0) token = header.substr(7);
  if (token.empty()) {
    return std::unexpected(
        ServiceError{401, "missing_token", "The request carries no bearer token", "Authorization", "header"});
  }
  switch (ctx.tokens.Check(TokenKind::kIam, token)) {
    case AccessCheck::kValid:
      return {};
    case AccessCheck::kExpired:
      return std::unexpected(
          ServiceError{401, "token_expired", "The access token has expired", "Authorization", "header"});
    case AccessCheck::kUnknown:
      break;
  }
  return std::unexpected(ServiceError{401, "invalid_token", "The access token is not valid", "Authorization", "header"});
}

// Whether an operation insists on the API version date.
enum class VersionDate { kRequired, kOptional };

StateResult<void> CheckVersion(const Request& req, VersionDate need) {
  // Built once, as compiling a regex for each request is costly. It checks the form and the ranges
  // of month and day, not the calendar: 2024-02-31 passes, 2024-13-01 does not.
  static const std::regex date(R"(^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])$)");
  if (!req.has_param("version")) {
    // Optional covers absence only; a version that is present must still match the pattern.
    if (need == VersionDate::kOptional) return {};
    return std::unexpected(
        ServiceError::Parameter("missing_version", "The version query parameter is required", "version"));
  }
  if (!std::regex_match(req.get_param_value("version"), date)) {
    return std::unexpected(ServiceError::Parameter("invalid_version",
                                                   "The version must be a date in the form YYYY-MM-DD", "version"));
  }
  return {};
}

// Serves one operation: the token and the version date are checked before
// `handler` runs, and its answer (or its service error) becomes the reply.
void Serve(httplib::Server& server, std::string_view method, const std::string& pattern, RouteContext& ctx,
           std::function<Answer(const Request&)> handler, VersionDate version = VersionDate::kRequired) {
  // The route outlives this call, so it owns the handler and the version choice, and keeps only a
  // reference to the context, which must live as long as the server serves.
  auto route = [&ctx, handler = std::move(handler), version](const Request& req, Response& res) {
    // The token comes first: a request with neither a valid token nor a version gets the 401, not
    // the 400. The handler sees only requests that passed both checks.
    StateResult<void> admitted = Authorize(ctx, req);
    if (admitted) admitted = CheckVersion(req, version);
    if (!admitted) return SendError(res, admitted.error());
    Answer answer = handler(req);
    if (!answer) return SendError(res, answer.error());
    res.status = answer->status;
    if (!answer->content_type.empty()) res.set_content(std::move(answer->body), answer->content_type);
  };
  // A method other than the four named here is registered as DELETE, so a new verb needs a branch
  // of its own.
  if (method == "GET") {
    server.Get(pattern, std::move(route));
  } else if (method == "POST") {
    server.Post(pattern, std::move(route));
  } else if (method == "PUT") {
    server.Put(pattern, std::move(route));
  } else if (method == "PATCH") {
    server.Patch(pattern, std::move(route));
  } else {
    server.Delete(pattern, std::move(route));
  }
}

// The slice a list request asks for; offset counts items, not pages, from the start of the whole
// list.
struct Paging {
  size_t offset = 0;
  int limit = 0;
};

StateResult<Paging> ReadPaging(RouteContext& ctx, const Request& req) {
  Paging paging{0, ctx.options.page_size};
  // from_chars must consume the whole text, so an empty string, "10x" and "+10" are refused, as is
  // a number too large for long long.
  auto number = [](const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  };
  if (req.has_param("limit")) {
    long long limit = 0;
    if (!number(req.get_param_value("limit"), limit) || limit < 0 || limit > 100) {
      return std::unexpected(
          ServiceError::Parameter("invalid_limit", "The limit must be a number from 1 to 100", "limit"));
    }
    // A limit of 0 passes the check above and keeps the configured page size, just as a missing
    // limit does.
    if (limit > 0) paging.limit = static_cast<int>(limit);
  }
  if (req.has_param("start")) {
    long long start = 0;
    if (!number(req.get_param_value("start"), start) || start < 0) {
      return std::unexpected(ServiceError::Parameter("invalid_start", "The start token is not valid", "start"));
    }
    // The start token is simply the index Envelope put in its next link: start=10 skips the first
    // ten items.
    paging.offset = static_cast<size_t>(start);
  }
  return paging;
}

// One page of a list in the list reply's envelope `E`, whose item list is the
// member `list`: the page's items (from the paging's offset on) out of a
// list of `total`; a next link when more items follow.
template <class E, class Item>
E Envelope(RouteContext& ctx, const Request& req, std::vector<Item> page_items, std::size_t total,
           std::optional<std::vector<Item>> E::*list, const Paging& paging) {
  std::string host = req.get_header_value("Host");
  if (host.empty()) host = "127.0.0.1:" + std::to_string(ctx.port);
  std::string base = ctx.scheme + "://" + host + req.path + "?limit=" + std::to_string(paging.limit);
  std::string version = req.has_param("version") ? "&version=" + req.get_param_value("version") : "";
  const size_t end = std::min(total, paging.offset + page_items.size());
  E page;
  page.First = models::PageLink{.Href = base + version};
  page.Limit = paging.limit;
  page.TotalCount = static_cast<std::int64_t>(total);
  page.*list = std::move(page_items);
  if (end < total) page.Next = models::PageLink{.Href = base + "&start=" + std::to_string(end) + version};
  return page;
}

// A list operation: the page the request asks for, out of the items that
// `read` returns once the paging parameters passed.
template <class E, class Item, class Read>
Answer Page(RouteContext& ctx, const Request& req, std::optional<std::vector<Item>> E::*list, Read&& read) {
  auto paging = ReadPaging(ctx, req);
  if (!paging) return std::unexpected(paging.error());
  StateResult<std::vector<Item>> items = read();
  if (!items) return std::unexpected(items.error());
  const size_t from = std::min(items->size(), paging->offset);
  const size_t end = std::min(items->size(), from + static_cast<size_t>(paging->limit));
  std::vector<Item> page_items(items->begin() + from, items->begin() + end);
  return Json(200, Envelope(ctx, req, std::move(page_items), items->size(), list, *paging));
}

std::vector<models::Locations> LocationRecords(const std::vector<Location>& locations) {
  std::vector<models::Locations> out;
  for (const auto& location : locations) out.push_back(location.record);
  return out;
}

void RegisterGatewayRoutes(httplib::Server& server, RouteContext& ctx) {
  const std::string list = "/v1/gateways";
  const std::string one = list + "/([^/]+)";
  Serve(server, "GET", list, ctx, [&](const Request& req) {
    // Only the page asked for is read: a page costs the same however long the list.
    auto paging = ReadPaging(ctx, req);
    if (!paging) return Answer(std::unexpected(paging.error()));
    ListSlice<models::Gateway> slice = ctx.state.ListGateways(paging->offset, static_cast<size_t>(paging->limit));
    return Json(200, Envelope(ctx, req, std::move(slice.items), slice.total, &models::GatewayPage::Items, *paging));
  });
  Serve(server, "POST", list, ctx, [&](const Request& req) -> Answer {
    auto body = ReadGatewayCreate(req.body);
    if (!body) return std::unexpected(body.error());
    return Json(201, ctx.state.CreateGateway(*body));
  });
  // The single-gateway read also answers without a version date: the plugin's
  // LOA download looks the gateway up without one.
  Serve(
      server, "GET", one, ctx, [&](const Request& req) { return Json(200, ctx.state.GetGateway(req.matches[1])); },
      VersionDate::kOptional);
  Serve(server, "PATCH", one, ctx, [&](const Request& req) -> Answer {
    auto body = ReadGatewayUpdate(req.body);
    if (!body) return std::unexpected(body.error());
    return Json(200, ctx.state.UpdateGateway(req.matches[1], *body));
  });
  Serve(server, "DELETE", one, ctx,
        [&](const Request& req) { return Bare(204, ctx.state.DeleteGateway(req.matches[1])); });
}

void RegisterConnectionRoutes(httplib::Server& server, RouteContext& ctx) {
  const std::string list = R"(/v1/gateways/([^/]+)/virtual_connections)";
  const std::string one = list + R"(/([^/]+))";
  Serve(server, "GET", list, ctx, [&](const Request& req) {
    return Page(ctx, req, &models::VirtualConnectionPage::Items,
                [&] { return ctx.state.ListConnections(req.matches[1]); });
  });
  Serve(server, "POST", list, ctx, [&](const Request& req) -> Answer {
    auto body = ReadConnectionCreate(req.body);
    if (!body) return std::unexpected(body.error());
    return Json(201, ctx.state.CreateConnection(req.matches[1], *body));
  });
  Serve(server, "GET", one, ctx,
        [&](const Request& req) { return Json(200, ctx.state.GetConnection(req.matches[1], req.matches[2])); });
  Serve(server, "PATCH", one, ctx, [&](const Request& req) -> Answer {
    auto body = ReadConnectionUpdate(req.body);
    if (!body) return std::unexpected(body.error());
    return Json(200, ctx.state.UpdateConnection(req.matches[1], req.matches[2], *body));
  });
  Serve(server, "DELETE", one, ctx,
        [&](const Request& req) { return Bare(204, ctx.state.DeleteConnection(req.matches[1], req.matches[2])); });
}

// The catalogue of an offering type, or the service's answer to an unknown one.
StateResult<const OfferingType*> Offering(const std::string& name) {
  // A success never holds a null pointer, so callers dereference it unchecked once the result
  // itself has passed.
  if (const OfferingType* type = FindOfferingType(name)) return type;
  return std::unexpected(ServiceError{404, "offering_type_not_found",
                                      "Unknown offering type '" + name + "'; use DEDICATED or DEDICATED_HOSTING",
                                      "offering_type", "parameter"});
}

template <class Item>
using ItemsOf = StateResult<std::vector<Item>>;

void RegisterCatalogueRoutes(httplib::Server& server, RouteContext& ctx) {
  Serve(server, "GET", R"(/v1/offering_types/([^/]+)/locations)", ctx, [&](const Request& req) {
    return Page(ctx, req, &models::LocationPage::Items,
                [&]() -> ItemsOf<models::Locations> {
                  auto type = Offering(req.matches[1]);
                  if (!type) return std::unexpected(type.error());
                  return LocationRecords((*type)->locations);
                });
  });
  Serve(server, "GET", R"(/v1/offering_types/([^/]+)/speeds)", ctx, [&](const Request& req) {
    return Page(ctx, req, &models::OfferingSpeedPage::Items,
                [&]() -> ItemsOf<models::OfferingSpeed> {
                  auto type = Offering(req.matches[1]);
                  if (!type) return std::unexpected(type.error());
                  return (*type)->speeds;
                });
  });
  Serve(server, "GET", R"(/v1/locations/([^/]+)/offering_types/([^/]+))", ctx, [&](const Request& req) {
    return Page(ctx, req, &models::CrossConnectRouterPage::Items,
                [&]() -> ItemsOf<models::CrossConnectRouter> {
                  auto type = Offering(req.matches[2]);
                  if (!type) return std::unexpected(type.error());
                  for (const auto& location : (*type)->locations) {
                    if (location.record.Name == req.matches[1]) return location.routers;
                  }
                  return std::unexpected(ServiceError{
                      404, "location_not_found",
                      "No location '" + std::string(req.matches[1]) + "' offers " + (*type)->name, "name",
                      "parameter"});
                });
  });
}

// The documents of a gateway's lifecycle: its LOA once issued, and the
// completion notice the customer uploads while the gateway awaits it, served
// back byte for byte.
void RegisterDocumentRoutes(httplib::Server& server, RouteContext& ctx) {
  const std::string notices = R"(/v1/gateways/([^/]+)/completion_notices)";
  Serve(server, "GET", R"(/v1/gateways/([^/]+)/loas)", ctx,
        [&](const Request& req) { return Pdf(ctx.state.Loa(req.matches[1])); });
  Serve(server, "GET", notices, ctx,
        [&](const Request& req) { return Pdf(ctx.state.CompletionNotice(req.matches[1])); });
  Serve(server, "PUT", notices, ctx, [&](const Request& req) -> Answer {
    // Form, then content, then state: the two 400 answers here are given without asking whether
    // the gateway exists or awaits the notice.
    if (!req.is_multipart_form_data() || !req.has_file("upload")) {
      return std::unexpected(ServiceError::Field(
          "missing_file", "The completion notice must be sent as the multipart form field upload", "upload"));
    }
    const std::string& content = req.get_file_value("upload").content;
    if (!LooksLikePdf(content)) {
      return std::unexpected(
          ServiceError::Field("invalid_file_type", "The completion notice must be a PDF document", "upload"));
    }
    return Bare(201, ctx.state.UploadCompletionNotice(req.matches[1], content));
  });
}

}  // namespace

void RegisterServiceRoutes(httplib::Server& server, RouteContext& context) {
  // The order of these calls does not matter: a captured segment cannot contain a slash, so no two
  // patterns for one method match the same path.
  RegisterGatewayRoutes(server, context);
  RegisterConnectionRoutes(server, context);
  RegisterCatalogueRoutes(server, context);
  RegisterDocumentRoutes(server, context);
}

}  // namespace qn::tools::sandbox
