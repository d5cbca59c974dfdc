// Loaded with LD_PRELOAD into a program under test: every flock fails with
// ENOLCK, as on a network file system that has no locks.
#include <cerrno>

extern "C" int flock(int, int) {
  errno = ENOLCK;
  return -1;
}
