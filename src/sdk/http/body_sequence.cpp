/*
 * Joins texts and sources into one body read front to back. Read and Rewind share a cursor, the
 * current piece and the offset in its text, while Size ignores it and gives the full length. A
 * null source counts as an empty piece throughout.
 */
#include "sdk/http/body_sequence.h"

#include <algorithm>
#include <cstring>

namespace qn::sdk::http {

BodySequence::BodySequence(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}

std::uint64_t BodySequence::Size() const {
  std::uint64_t size = 0;
  for (const Piece& piece : pieces_) {
    if (const auto* text = std::get_if<std::string>(&piece)) {
      size += text->size();
    } else if (const auto& source = std::get<std::shared_ptr<BodySource>>(piece)) {
      size += source->Size();
    }
  }
  return size;
}

Status BodySequence::Rewind() {
  for (Piece& piece : pieces_) {
    if (auto* source = std::get_if<std::shared_ptr<BodySource>>(&piece); source && *source) {
      if (auto rewound = (*source)->Rewind(); !rewound) return rewound;
    }
  }
  // The cursor moves back only after every source has rewound.
  piece_ = 0;
  text_offset_ = 0;
  return {};
}

Result<std::size_t> BodySequence::Read(char* buffer, std::size_t size) {
  // Without the size check, a zero-byte read would take a source's 0 for its end and skip it.
  while (piece_ < pieces_.size() && size > 0) {
    Piece& piece = pieces_[piece_];
    if (const auto* text = std::get_if<std::string>(&piece)) {
      std::size_t n = std::min(size, text->size() - text_offset_);
      std::memcpy(buffer, text->data() + text_offset_, n);
      text_offset_ += n;
      if (text_offset_ == text->size()) {
        ++piece_;
        text_offset_ = 0;
      }
      // A read stops at a piece's end, so it may return less than asked. An empty text must not
      // return 0, which means the end of the body.
      if (n > 0) return n;
      continue;
    }
    const auto& source = std::get<std::shared_ptr<BodySource>>(piece);
    if (!source) {
      ++piece_;
      continue;
    }
    auto n = source->Read(buffer, size);
    if (!n || *n > 0) return n;
    ++piece_;  // this one is done
  }
  return std::size_t{0};
}

}  // namespace qn::sdk::http
