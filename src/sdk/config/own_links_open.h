// Opening a path that another user may have planted links in (a shared,
// sticky folder): the path is resolved one name at a time from a folder held
// open, and a symbolic link met anywhere, in a folder of the path or at its
// end, is followed only when it is the user's own or the system's (root's:
// /dev/stdout, /dev/fd/N). The kernel's own links in /proc are left to the
// kernel, as they name open files rather than paths.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace qn::sdk::config {

// Why a path was not opened: the system's error number, and a reason of our
// own when the system's text would not say it (empty: the system's text).
struct OpenRefusal {
  int code = 0;
  std::string reason;
  std::string Text() const;
};

// Looks at the object about to be opened (its status, links followed) and
// refuses it with a reason, or lets the open go ahead.
using BeforeOpen = std::function<std::optional<OpenRefusal>(const struct stat&)>;

// Opens `path` with `flags` (`mode` for a file it creates). The object
// opened must be the one that was resolved: a name swapped for another
// object between the two is refused. `before_open`, when set, sees the
// object first (not called for a file the open creates).
std::expected<int, OpenRefusal> OpenFollowingOwnLinks(const std::string& path, int flags, mode_t mode = 0,
                                                      const BeforeOpen& before_open = {});

}  // namespace qn::sdk::config
