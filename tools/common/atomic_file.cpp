#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace qn::tools {
namespace {

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

sdk::Status MakeFolders(const std::filesystem::path& folder, mode_t mode) {
  if (folder.empty()) return {};
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return {};
  if (auto parent = folder.parent_path(); parent != folder) {
    if (auto made = MakeFolders(parent, mode); !made) return made;
  }
  if (mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
    return sdk::Fail(SystemError("cannot create folder", folder.string()));
  }
  return {};
}

}  // namespace

sdk::Status WriteFileAtomically(const std::string& path, std::string_view content, mode_t mode,
                                mode_t folder_mode) {
  std::filesystem::path target(path);
  if (auto made = MakeFolders(target.parent_path(), folder_mode); !made) return made;
  std::random_device random;
  std::string temp = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(random());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return sdk::Fail(SystemError("cannot create", temp));
  size_t written = 0;
  while (written < content.size()) {
    ssize_t n = write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      auto error = SystemError("cannot write", temp);
      close(fd);
      unlink(temp.c_str());
      return sdk::Fail(error);
    }
    written += static_cast<size_t>(n);
  }
  // The umask may have narrowed the mode given to open(); set it exactly.
  if (fchmod(fd, mode) != 0 || fsync(fd) != 0) {
    auto error = SystemError("cannot write", temp);
    close(fd);
    unlink(temp.c_str());
    return sdk::Fail(error);
  }
  close(fd);
  if (rename(temp.c_str(), path.c_str()) != 0) {
    auto error = SystemError("cannot replace", path);
    unlink(temp.c_str());
    return sdk::Fail(error);
  }
  return {};
}

sdk::Result<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return sdk::Fail(SystemError("cannot read", path));
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace qn::tools
