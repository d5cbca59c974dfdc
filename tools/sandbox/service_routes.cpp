// The service's twelve operations under /v1: every request carries a valid
// access token and the API version date; lists come in page envelopes with
// first and next links; failures carry the service's error body. Request
// bodies, replies and envelopes are the client's models, written by their
// encoders.
#include <algorithm>
#include <charconv>
#include <regex>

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

template <class R>
void SendRecord(Response& res, int status, const R& record) {
  auto written = models::Marshal(record);
  if (!written) {
    return SendError(res, ServiceError{500, "internal_error", "The reply cannot be written: " + written.error().Text(),
                                       "", ""});
  }
  res.status = status;
  res.set_content(*written, "application/json");
}

// The bearer token of the request, checked with the identity service.
bool Authorize(RouteContext& ctx, const Request& req, Response& res) {
  std::string header = req.get_header_value("Authorization");
  std::string token;
  if (header.size() > 7 && strncasecmp(header.c_str(), "Bearer ", 7) == 0) token = header.substr(7);
  if (token.empty()) {
    SendError(res, {401, "missing_token", "The request carries no bearer token", "Authorization", "header"});
    return false;
  }
  switch (ctx.tokens.Check(TokenKind::kIam, token)) {
    case AccessCheck::kValid:
      return true;
    case AccessCheck::kExpired:
      SendError(res, {401, "token_expired", "The access token has expired", "Authorization", "header"});
      return false;
    case AccessCheck::kUnknown:
      break;
  }
  SendError(res, {401, "invalid_token", "The access token is not valid", "Authorization", "header"});
  return false;
}

bool CheckVersion(const Request& req, Response& res, bool required = true) {
  static const std::regex date(R"(^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])$)");
  if (!req.has_param("version")) {
    if (!required) return true;
    SendError(res, ServiceError::Parameter("missing_version", "The version query parameter is required", "version"));
    return false;
  }
  if (!std::regex_match(req.get_param_value("version"), date)) {
    SendError(res, ServiceError::Parameter("invalid_version", "The version must be a date in the form YYYY-MM-DD",
                                           "version"));
    return false;
  }
  return true;
}

// The checks every operation makes before its own work.
bool Admit(RouteContext& ctx, const Request& req, Response& res, bool version_required = true) {
  return Authorize(ctx, req, res) && CheckVersion(req, res, version_required);
}

struct Paging {
  size_t offset = 0;
  int limit = 0;
};

std::optional<Paging> ReadPaging(RouteContext& ctx, const Request& req, Response& res) {
  Paging paging{0, ctx.options.page_size};
  auto number = [](const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  };
  if (req.has_param("limit")) {
    long long limit = 0;
    if (!number(req.get_param_value("limit"), limit) || limit < 0 || limit > 100) {
      SendError(res, ServiceError::Parameter("invalid_limit", "The limit must be a number from 1 to 100", "limit"));
      return std::nullopt;
    }
    if (limit > 0) paging.limit = static_cast<int>(limit);
  }
  if (req.has_param("start")) {
    long long start = 0;
    if (!number(req.get_param_value("start"), start) || start < 0) {
      SendError(res, ServiceError::Parameter("invalid_start", "The start token is not valid", "start"));
      return std::nullopt;
    }
    paging.offset = static_cast<size_t>(start);
  }
  return paging;
}

// One page of `items` in the list reply's envelope `E`, whose item list is
// the member `list`; a next link when more items follow.
template <class E, class Item>
E Envelope(RouteContext& ctx, const Request& req, const std::vector<Item>& items,
           std::optional<std::vector<Item>> E::*list, const Paging& paging) {
  std::string host = req.get_header_value("Host");
  if (host.empty()) host = "127.0.0.1:" + std::to_string(ctx.port);
  std::string base = ctx.scheme + "://" + host + req.path + "?limit=" + std::to_string(paging.limit);
  std::string version = req.has_param("version") ? "&version=" + req.get_param_value("version") : "";
  size_t from = std::min(items.size(), paging.offset);
  size_t end = std::min(items.size(), from + static_cast<size_t>(paging.limit));
  E page;
  page.First = models::PageLink{.Href = base + version};
  page.Limit = paging.limit;
  page.TotalCount = static_cast<std::int64_t>(items.size());
  page.*list = std::vector<Item>(items.begin() + from, items.begin() + end);
  if (end < items.size()) page.Next = models::PageLink{.Href = base + "&start=" + std::to_string(end) + version};
  return page;
}

std::vector<models::Locations> LocationRecords(const std::vector<Location>& locations) {
  std::vector<models::Locations> out;
  for (const auto& location : locations) out.push_back(location.record);
  return out;
}

void RegisterGatewayRoutes(httplib::Server& server, RouteContext& ctx) {
  server.Get("/v1/gateways", [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto paging = ReadPaging(ctx, req, res);
    if (!paging) return;
    SendRecord(res, 200, Envelope(ctx, req, ctx.state.ListGateways(), &models::GetGatewaysOKBody::Gateways, *paging));
  });
  server.Post("/v1/gateways", [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto body = ReadGatewayCreate(req.body);
    if (!body) return SendError(res, body.error());
    auto created = ctx.state.CreateGateway(*body);
    if (!created) return SendError(res, created.error());
    SendRecord(res, 201, *created);
  });
  // The single-gateway read also answers without a version date: the plugin's
  // LOA download looks the gateway up without one.
  server.Get(R"(/v1/gateways/([^/]+))", [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res, /*version_required=*/false)) return;
    auto gateway = ctx.state.GetGateway(req.matches[1]);
    if (!gateway) return SendError(res, gateway.error());
    SendRecord(res, 200, *gateway);
  });
  server.Patch(R"(/v1/gateways/([^/]+))", [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto body = ReadGatewayUpdate(req.body);
    if (!body) return SendError(res, body.error());
    auto updated = ctx.state.UpdateGateway(req.matches[1], *body);
    if (!updated) return SendError(res, updated.error());
    SendRecord(res, 200, *updated);
  });
  server.Delete(R"(/v1/gateways/([^/]+))", [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto deleted = ctx.state.DeleteGateway(req.matches[1]);
    if (!deleted) return SendError(res, deleted.error());
    res.status = 204;
  });
}

void RegisterConnectionRoutes(httplib::Server& server, RouteContext& ctx) {
  const std::string list = R"(/v1/gateways/([^/]+)/virtual_connections)";
  const std::string one = list + R"(/([^/]+))";
  server.Get(list, [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto paging = ReadPaging(ctx, req, res);
    if (!paging) return;
    auto connections = ctx.state.ListConnections(req.matches[1]);
    if (!connections) return SendError(res, connections.error());
    SendRecord(res, 200,
               Envelope(ctx, req, *connections,
                        &models::GetGatewaysGatewayIDVirtualConnectionsOKBody::VirtualConnections, *paging));
  });
  server.Post(list, [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto body = ReadConnectionCreate(req.body);
    if (!body) return SendError(res, body.error());
    auto created = ctx.state.CreateConnection(req.matches[1], *body);
    if (!created) return SendError(res, created.error());
    SendRecord(res, 201, *created);
  });
  server.Get(one, [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto connection = ctx.state.GetConnection(req.matches[1], req.matches[2]);
    if (!connection) return SendError(res, connection.error());
    SendRecord(res, 200, *connection);
  });
  server.Patch(one, [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto body = ReadConnectionUpdate(req.body);
    if (!body) return SendError(res, body.error());
    auto updated = ctx.state.UpdateConnection(req.matches[1], req.matches[2], *body);
    if (!updated) return SendError(res, updated.error());
    SendRecord(res, 200, *updated);
  });
  server.Delete(one, [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto deleted = ctx.state.DeleteConnection(req.matches[1], req.matches[2]);
    if (!deleted) return SendError(res, deleted.error());
    res.status = 204;
  });
}

void RegisterCatalogueRoutes(httplib::Server& server, RouteContext& ctx) {
  auto offering = [](const std::string& name, Response& res) -> const OfferingType* {
    const OfferingType* type = FindOfferingType(name);
    if (!type) {
      SendError(res, ServiceError{404, "offering_type_not_found",
                                  "Unknown offering type '" + name + "'; use DEDICATED or DEDICATED_HOSTING",
                                  "offering_type", "parameter"});
    }
    return type;
  };
  server.Get(R"(/v1/offering_types/([^/]+)/locations)", [&, offering](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto paging = ReadPaging(ctx, req, res);
    if (!paging) return;
    const OfferingType* type = offering(req.matches[1], res);
    if (!type) return;
    SendRecord(res, 200,
               Envelope(ctx, req, LocationRecords(type->locations),
                        &models::GetOfferingTypesOfferingTypeLocationsOKBody::Locations, *paging));
  });
  server.Get(R"(/v1/offering_types/([^/]+)/speeds)", [&, offering](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto paging = ReadPaging(ctx, req, res);
    if (!paging) return;
    const OfferingType* type = offering(req.matches[1], res);
    if (!type) return;
    SendRecord(res, 200,
               Envelope(ctx, req, type->speeds, &models::GetOfferingTypesOfferingTypeSpeedsOKBody::Speeds, *paging));
  });
  server.Get(R"(/v1/locations/([^/]+)/offering_types/([^/]+))", [&, offering](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto paging = ReadPaging(ctx, req, res);
    if (!paging) return;
    const OfferingType* type = offering(req.matches[2], res);
    if (!type) return;
    for (const auto& location : type->locations) {
      if (location.record.Name == req.matches[1]) {
        return SendRecord(res, 200,
                          Envelope(ctx, req, location.routers,
                                   &models::GetLocationsNameOfferingTypesTypeOKBody::CrossConnectRouters, *paging));
      }
    }
    SendError(res, ServiceError{404, "location_not_found",
                                "No location '" + std::string(req.matches[1]) + "' offers " + type->name, "name",
                                "parameter"});
  });
}

void RegisterDocumentRoutes(httplib::Server& server, RouteContext& ctx) {
  server.Get(R"(/v1/gateways/([^/]+)/loas)", [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto document = ctx.state.Loa(req.matches[1]);
    if (!document) return SendError(res, document.error());
    res.set_content(*document, "application/pdf");
  });
  server.Get(R"(/v1/gateways/([^/]+)/completion_notices)", [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    auto document = ctx.state.CompletionNotice(req.matches[1]);
    if (!document) return SendError(res, document.error());
    res.set_content(*document, "application/pdf");
  });
  server.Put(R"(/v1/gateways/([^/]+)/completion_notices)", [&](const Request& req, Response& res) {
    if (!Admit(ctx, req, res)) return;
    if (!req.is_multipart_form_data() || !req.has_file("upload")) {
      return SendError(res, ServiceError::Field("missing_file",
                                                "The completion notice must be sent as the multipart form field upload",
                                                "upload"));
    }
    const std::string content = req.get_file_value("upload").content;
    if (!LooksLikePdf(content)) {
      return SendError(res, ServiceError::Field("invalid_file_type", "The completion notice must be a PDF document",
                                                "upload"));
    }
    auto stored = ctx.state.UploadCompletionNotice(req.matches[1], content);
    if (!stored) return SendError(res, stored.error());
    res.status = 201;
  });
}

}  // namespace

void RegisterServiceRoutes(httplib::Server& server, RouteContext& context) {
  RegisterGatewayRoutes(server, context);
  RegisterConnectionRoutes(server, context);
  RegisterCatalogueRoutes(server, context);
  RegisterDocumentRoutes(server, context);
}

}  // namespace qn::tools::sandbox
