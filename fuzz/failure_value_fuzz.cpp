// Cuts and indents arbitrary values the way a failure text quotes them.
// A value that is cut keeps a start of itself, at most 4 KiB and 39 line
// breaks long, never ending in the CR of a CRLF nor, when the value is
// UTF-8, inside a character, followed by the count of the bytes left out.
// Indenting puts four blanks after every line break and changes nothing
// else but CRLF to LF.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sdk/i18n/fill_template.h"
#include "sdk/i18n/translate.h"
#include "sdk/text/failure_value.h"

// Only the cutting's source is compiled into this target: the note on a cut
// value is the English one, filled in as the catalogue would.
std::string qn::sdk::i18n::T(std::string_view id, const qn::sdk::i18n::TemplateData& data) {
  return qn::sdk::i18n::FillTemplate(id, data);
}

namespace {

using namespace qn::sdk::text;

[[noreturn]] void Die(const char* what, std::string_view value) {
  std::fprintf(stderr, "%s (a value of %zu bytes)\n", what, value.size());
  std::abort();
}

bool IsUTF8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

void CheckCut(std::string_view value) {
  const std::string cut = CutValue(value);
  if (cut == value) {
    if (value.size() > kMaxFailureValueBytes) Die("a long value was not cut", value);
    return;
  }
  // The kept start, then "… (N more bytes)" with N the rest.
  const std::size_t note = cut.rfind("… (");
  if (note == std::string::npos) Die("a cut value has no note", value);
  const std::string_view kept = std::string_view(cut).substr(0, note);
  if (value.substr(0, kept.size()) != kept) Die("a cut value does not keep its start", value);
  if (cut.substr(note) != "… (" + std::to_string(value.size() - kept.size()) + " more bytes)") {
    Die("a cut value counts the bytes left out wrongly", value);
  }
  if (kept.size() > kMaxFailureValueBytes) Die("a cut value is longer than the limit", value);
  std::size_t breaks = 0;
  for (char c : kept) breaks += c == '\n';
  if (breaks >= kMaxFailureValueLines) Die("a cut value keeps too many lines", value);
  if (kept.size() < kMaxFailureValueBytes - 3 && breaks < kMaxFailureValueLines - 1) {
    Die("a value was cut short of both limits", value);
  }
  if (!kept.empty() && kept.back() == '\r' && value[kept.size()] == '\n') Die("a CRLF was cut in two", value);
  if (IsUTF8(value) && !IsUTF8(kept)) Die("a character was cut in two", value);
}

void CheckIndented(std::string_view text) {
  const std::string indented = IndentedLines(text);
  std::string back;  // the indented text without its indents
  for (std::size_t i = 0; i < indented.size(); ++i) {
    back += indented[i];
    if (indented[i] != '\n') continue;
    if (indented.compare(i + 1, 4, "    ") != 0) Die("a line starts at the margin", text);
    i += 4;
  }
  std::string plain;  // the text with CRLF as LF
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
  }
  if (back != plain) Die("indenting changed more than the line starts", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckCut(input);
  CheckIndented(input);
  // Long values from short inputs: the input repeated past the byte limit.
  if (size > 0 && size < 512) {
    std::string repeated;
    while (repeated.size() <= kMaxFailureValueBytes) repeated += input;
    CheckCut(repeated);
    CheckIndented(QuotedLines(repeated));
  }
  return 0;
}
