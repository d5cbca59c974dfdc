// Finding the end of a run of plain text many bytes at a time: JSON readers
// and writers pass over long runs of printable ASCII and stop only at the few
// bytes they treat apart.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qn::sdk::text {

// The first byte in [p, end) that is a control character (below 0x20), not
// ASCII (0x80 and above) or one of `Stops`; `end` when there is none.
// Marks the bytes a run ends at: control characters, non-ASCII and `Stops`.
template <char... Stops>
inline constexpr auto kRunEnds = [] {
  std::array<bool, 256> ends{};
  for (unsigned c = 0; c < 256; ++c) ends[c] = c < 0x20 || c >= 0x80;
  ((ends[static_cast<unsigned char>(Stops)] = true), ...);
  return ends;
}();

template <char... Stops>
const char* SkipPlainAscii(const char* p, const char* end) {
#ifdef __SSE2__
  // Sixteen bytes at a time where the processor has the vector unit (every
  // x86-64 one): a byte ends the run when it is below 0x20 or 0x80 and
  // above (signed: below 0x20 both), or one of `Stops`.
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i special = _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20));
    ((special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)))), ...);
    if (const int mask = _mm_movemask_epi8(special); mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  // Sets the high bit of every byte of `word` that is zero, and maybe of
  // bytes after one: the first marked byte is always exact.
  constexpr auto zero_bytes = [](std::uint64_t word) { return (word - kOnes) & ~word; };
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    std::uint64_t special = ((word - kOnes * 0x20) & ~word) | word;
    ((special |= zero_bytes(word ^ (kOnes * static_cast<unsigned char>(Stops)))), ...);
    if ((special &= kHighs) != 0) {
      int first = std::endian::native == std::endian::little ? std::countr_zero(special) : std::countl_zero(special);
      return p + first / 8;
    }
    p += 8;
  }
  while (p != end && !kRunEnds<Stops...>[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

}  // namespace qn::sdk::text
