/*
 * Finds a temporary folder of the user's own and checks owner and kind before handing it out. A
 * folder from TMPDIR may be open to others, while the one made here must pass the stricter
 * is_private_folder.
 */
#include "platform/session/private_temp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace platform {

bool is_private_folder(const std::string& path) {
  struct stat st {};
  // lstat looks at the link itself, so a link to a folder is refused.
  if (path.empty() || lstat(path.c_str(), &st) != 0) return false;
  // No bit for group or others may be set: 0750 & 077 leaves 050 and fails, 0700 leaves 0.
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool ensure_private_folder(const std::string& path) {
  // An existing path is no failure yet; the check below decides whether it will do.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return is_private_folder(path);
}

std::string private_temp_folder() {
  std::string folder;
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && *tmpdir != '\0') {
    folder = tmpdir;
    // The user named this folder; it need only be a real folder of theirs.
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
  } else {
    std::error_code error;
    const std::filesystem::path system = std::filesystem::temp_directory_path(error);
    if (error) return {};
    folder = (system / ("kobu-" + std::to_string(getuid()))).string();
    if (!ensure_private_folder(folder)) return {};
  }
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace platform
