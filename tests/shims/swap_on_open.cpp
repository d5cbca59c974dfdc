// Loaded with LD_PRELOAD into a program under test: the first time the
// program opens a file named QN_SWAP_NAME (an open that reads or writes,
// not a mere look with O_PATH), QN_SWAP_FROM is first renamed over
// QN_SWAP_TO, as another user who swaps a link between a program's check
// of a path and its open.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

using OpenAt = int (*)(int, const char*, int, ...);

void SwapBefore(const char* path, int flags) {
  static bool swapped = false;
  const char* name = getenv("QN_SWAP_NAME");
  if (swapped || name == nullptr || (flags & O_PATH) != 0) return;
  const char* slash = strrchr(path, '/');
  if (strcmp(slash != nullptr ? slash + 1 : path, name) != 0) return;
  swapped = true;
  rename(getenv("QN_SWAP_FROM"), getenv("QN_SWAP_TO"));
}

int Forward(const char* symbol, int dir, const char* path, int flags, mode_t mode) {
  SwapBefore(path, flags);
  auto real = reinterpret_cast<OpenAt>(dlsym(RTLD_NEXT, symbol));
  return real(dir, path, flags, mode);
}

}  // namespace

extern "C" int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
  va_end(args);
  return Forward("openat", dir, path, flags, mode);
}

extern "C" int openat64(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
  va_end(args);
  return Forward("openat64", dir, path, flags, mode);
}
