#include "client/models/qnerror.h"

namespace qn::client::models {
namespace {

// A field's own line breaks shown as \n and \r: a field sent by the service
// can never add a line of its own (a forged "OK") to the error's lines.
std::string OneLine(std::string_view field) {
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

std::string QnerrorErrorsItems0::Error() const {
  std::string text;
  auto line = [&](const std::string& l) {
    if (!text.empty()) text += "\n";
    text += l;
  };
  if (!Code.empty()) line("Error code: " + OneLine(Code));
  if (!Message.empty()) line("Error message: " + OneLine(Message));
  if (Target) line("Error target name: " + OneLine(Target->Name) + ", type: " + OneLine(Target->Type));
  if (!MoreInfo.empty()) line("For more details, refer to: " + OneLine(MoreInfo));
  return text;
}

std::string Qnerror::Error() const {
  std::string text;
  if (Errors) {
    for (const auto& item : *Errors) text += item.Error() + "\n";
  }
  return text + "Trace ID: " + OneLine(Trace) + "\n";
}

QN_MODEL_CODEC(, QnerrorErrorsItems0Target);
QN_MODEL_CODEC(, QnerrorErrorsItems0);
QN_MODEL_CODEC(, Qnerror);

}  // namespace qn::client::models
