// A request body made of pieces sent one after another: texts held in
// memory (a multipart form's framing) and bodies read while they are sent
// (a file part).
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "sdk/http/transport.h"

namespace qn::sdk::http {

class BodySequence final : public BodySource {
 public:
  using Piece = std::variant<std::string, std::shared_ptr<BodySource>>;
  explicit BodySequence(std::vector<Piece> pieces);

  std::uint64_t Size() const override;
  Status Rewind() override;
  Result<std::size_t> Read(char* buffer, std::size_t size) override;

 private:
  std::vector<Piece> pieces_;
  std::size_t piece_ = 0;        // the piece being read
  std::size_t text_offset_ = 0;  // within a text piece
};

}  // namespace qn::sdk::http
