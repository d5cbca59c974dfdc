/*
 * Words decoding failures and parses JSON bytes into a tree, returning syntax and nesting problems
 * as a DecodeError instead of throwing.
 */
#include "client/models/codec.h"

namespace qn::client::models {

std::string DecodeError::Text() const {
  // With path "gateways[2].created_at" the text names the type, a dot and that path; without a
  // path the dot is dropped too.
  if (path_.empty()) return "json: cannot decode " + type_ + ": " + problem_;
  return "json: cannot decode " + type_ + "." + path_ + ": " + problem_;
}

sdk::Result<nlohmann::json> ParseJson(std::string_view bytes, std::string_view type) {
  // Checked before parsing, so text nested too deeply is refused before a tree is built.
  if (auto nesting = detail::CheckNesting(bytes); !nesting) {
    return sdk::Fail(DecodeError(std::string(type), "", nesting.error().text));
  }
  try {
    return nlohmann::json::parse(bytes);
  } catch (const nlohmann::json::exception& e) {
    return sdk::Fail(DecodeError(std::string(type), "", detail::SyntaxProblem(e.what()).text));
  }
}

}  // namespace qn::client::models
