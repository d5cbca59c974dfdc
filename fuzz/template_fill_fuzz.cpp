// Feeds arbitrary message texts to the {{.Name}} placeholder filler. A
// text without "{{" comes back unchanged, and a value that itself looks like
// a placeholder is inserted as it stands, never expanded again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sdk/i18n/fill_template.h"

using qn::sdk::i18n::FillTemplate;
using qn::sdk::i18n::TemplateData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const TemplateData data = {{"Name", "{{.Path}}"}, {"Path", "p"}, {"", "empty"}, {"Error", std::string(text)}};
  std::string out = FillTemplate(text, data);
  if (text.find("{{") == std::string_view::npos && out != text) std::abort();
  if (text == "{{.Name}}" && out != "{{.Path}}") std::abort();
  return 0;
}
