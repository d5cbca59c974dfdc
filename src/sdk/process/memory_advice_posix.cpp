#include "sdk/process/memory_advice.h"

#include <cstdint>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace qn::sdk::process {

void PreferLargePages(std::string& buffer) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t end = begin + buffer.capacity();
  // Only whole large pages inside the buffer: the advice covers nothing of
  // the memory around it.
  const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t last = end & ~(kLargePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)buffer;
#endif
}

void KeepFreedMemory() {
#if defined(__linux__) && defined(M_TRIM_THRESHOLD)
  // The size a list may reach in all (see kMaxListBytes) is far above this.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace qn::sdk::process
