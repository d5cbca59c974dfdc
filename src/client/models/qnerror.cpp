/*
 * Builds the display text of a service failure: the texts of the reported items come first, then
 * the trace.
 */
#include "client/models/qnerror.h"

#include "client/api_client/messages.h"

namespace qn::client::models {

using api_client::T;

std::string QnerrorErrorsItems0::Error() const {
  std::string text;
  // Puts the separator before each entry but the first, so none leads or trails.
  auto line = [&](const std::string& l) {
    if (!text.empty()) text += "\n";
    text += l;
  };
  if (!Code.empty()) line(T("Error code: {{.Code}}", {{"Code", Code}}));
  if (!Message.empty()) line(T("Error message: {{.Message}}", {{"Message", Message}}));
  if (Target)
    line(T("Error target name: {{.Name}}, type: {{.Type}}", {{"Name", Target->Name}, {"Type", Target->Type}}));
  if (!MoreInfo.empty()) line(T("For more details, refer to: {{.URL}}", {{"URL", MoreInfo}}));
  return text;
}

std::string Qnerror::Error() const {
  std::string text;
  if (Errors) {
    // An item without text still adds its line break, which shows as a blank line.
    for (const auto& item : *Errors) text += item.Error() + "\n";
  }
  return text + T("Trace ID: {{.Trace}}", {{"Trace", Trace}}) + "\n";
}

QN_MODEL_CODEC(, QnerrorErrorsItems0Target);
QN_MODEL_CODEC(, QnerrorErrorsItems0);
QN_MODEL_CODEC(, Qnerror);

}  // namespace qn::client::models
