#include "client/models/service_error.h"

#include "client/api_client/messages.h"
#include "sdk/text/failure_value.h"

namespace qn::client::models {
namespace {

// A field's own line breaks shown as \n and \r: a field sent by the service
// can never add a line of its own (a forged "OK") to the error's lines. A
// long field is cut.
std::string OneLine(std::string_view whole) {
  const std::string field = sdk::text::CutValue(whole);
  std::string out;
  out.reserve(field.size());
  for (char c : field) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

using api_client::T;

std::string ServiceErrorItem::Error() const {
  std::string text;
  auto line = [&](const std::string& l) {
    if (!text.empty()) text += "\n";
    text += l;
  };
  if (!Code.empty()) line(T("Error code: {{.Code}}", {{"Code", OneLine(Code)}}));
  if (!Message.empty()) line(T("Error message: {{.Message}}", {{"Message", OneLine(Message)}}));
  if (Target)
    line(T("Error target name: {{.Name}}, type: {{.Type}}",
           {{"Name", OneLine(Target->Name)}, {"Type", OneLine(Target->Type)}}));
  if (!MoreInfo.empty()) line(T("For more details, refer to: {{.URL}}", {{"URL", OneLine(MoreInfo)}}));
  return text;
}

std::string ServiceError::Error() const {
  std::string text;
  if (Errors) {
    for (const auto& item : *Errors) text += item.Error() + "\n";
  }
  return text + T("Trace ID: {{.Trace}}", {{"Trace", OneLine(Trace)}}) + "\n";
}

QN_MODEL_CODEC(, ServiceErrorTarget);
QN_MODEL_CODEC(, ServiceErrorItem);
QN_MODEL_CODEC(, ServiceError);

}  // namespace qn::client::models
