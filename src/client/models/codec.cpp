#include "client/models/codec.h"

namespace qn::client::models {
namespace {

constexpr int kMaxDepth = 10000;

// The deepest nesting of arrays and objects in `bytes`, counted outside
// strings; stops counting once past `limit`.
int NestingDepth(std::string_view bytes, int limit) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : bytes) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest && (deepest = depth) > limit) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::string DecodeError::Text() const {
  if (path_.empty()) return "json: cannot decode " + type_ + ": " + problem_;
  return "json: cannot decode " + type_ + "." + path_ + ": " + problem_;
}

sdk::Result<nlohmann::json> ParseJson(std::string_view bytes, std::string_view type) {
  if (NestingDepth(bytes, kMaxDepth) > kMaxDepth) {
    return sdk::Fail(DecodeError(std::string(type), "", "invalid JSON: nesting deeper than 10000 levels"));
  }
  try {
    return nlohmann::json::parse(bytes);
  } catch (const nlohmann::json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag.
    std::string what = e.what();
    if (auto end = what.find("] "); what.starts_with("[json.exception.") && end != std::string::npos) {
      what.erase(0, end + 2);
    }
    return sdk::Fail(DecodeError(std::string(type), "", "invalid JSON: " + what));
  }
}

}  // namespace qn::client::models
