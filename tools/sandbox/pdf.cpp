/*
 * Builds a one-page PDF as a string, with byte offsets that must match the text exactly. MakePdf
 * writes the page's drawing commands, wraps them in five numbered objects, and then appends the
 * cross-reference table that tells a reader where each object starts. Anything inserted ahead of
 * an object must go in before its offset is recorded.
 */
#include "sandbox/pdf.h"

#include <fmt/format.h>

namespace qn::tools::sandbox {
namespace {

// Text inside a PDF string literal: backslash and parentheses escaped,
// anything outside printable ASCII replaced.
std::string PdfText(const std::string& text) {
  std::string out;
  // Works byte by byte, so a two-byte UTF-8 character becomes two question marks.
  for (unsigned char c : text) {
    if (c == '\\' || c == '(' || c == ')') out += '\\';
    out += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
  }
  return out;
}

}  // namespace

std::string MakePdf(const std::string& title, const std::vector<std::string>& lines) {
  std::string content = fmt::format("BT /F1 18 Tf 72 720 Td ({}) Tj ET\n", PdfText(title));
  // Lines are neither wrapped nor continued on another page: the 44th sits at y = 2 and a 45th
  // would fall below the page.
  int y = 690;
  for (const auto& line : lines) {
    content += fmt::format("BT /F1 11 Tf 72 {} Td ({}) Tj ET\n", y, PdfText(line));
    y -= 16;
  }
  // An object's number is its position plus one, and references such as "5 0 R" depend on this
  // order.
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> "
      "/Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      fmt::format("<< /Length {} >>\nstream\n{}endstream", content.size(), content),
  };
  std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
  }
  size_t xref = pdf.size();
  pdf += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
  // Each entry must be exactly 20 bytes, so the zero padding and the space before the newline
  // matter.
  for (size_t offset : offsets) pdf += fmt::format("{:010d} 00000 n \n", offset);
  pdf += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", objects.size() + 1, xref);
  return pdf;
}

bool LooksLikePdf(std::string_view bytes) { return bytes.substr(0, 5) == "%PDF-"; }

}  // namespace qn::tools::sandbox
