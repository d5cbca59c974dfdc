#include "client/models/qnerror.h"

namespace qn::client::models {

std::string QnerrorErrorsItems0::Error() const {
  std::string text;
  auto line = [&](const std::string& l) {
    if (!text.empty()) text += "\n";
    text += l;
  };
  if (!Code.empty()) line("Error code: " + Code);
  if (!Message.empty()) line("Error message: " + Message);
  if (Target) line("Error target name: " + Target->Name + ", type: " + Target->Type);
  if (!MoreInfo.empty()) line("For more details, refer to: " + MoreInfo);
  return text;
}

std::string Qnerror::Error() const {
  std::string text;
  if (Errors) {
    for (const auto& item : *Errors) text += item.Error() + "\n";
  }
  return text + "Trace ID: " + Trace + "\n";
}

QN_MODEL_CODEC(, QnerrorErrorsItems0Target);
QN_MODEL_CODEC(, QnerrorErrorsItems0);
QN_MODEL_CODEC(, Qnerror);

}  // namespace qn::client::models
