// Small, valid one-page PDF documents (the letter of authorisation the
// sandbox hands out), and the signature check for uploaded ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qn::tools::sandbox {

// A one-page PDF with a title and lines of plain ASCII text.
std::string MakePdf(const std::string& title, const std::vector<std::string>& lines);

// True when the bytes start with the PDF signature "%PDF-".
bool LooksLikePdf(std::string_view bytes);

}  // namespace qn::tools::sandbox
