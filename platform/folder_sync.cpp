/*
 * Opens the folder itself read-only and calls fsync on that descriptor; an empty path means the
 * current folder.
 */
#include "platform/folder_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/unique_fd.h"

namespace platform {

bool sync_folder(const std::filesystem::path& folder) {
  const UniqueFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd && ::fsync(fd.get()) == 0;
}

}  // namespace platform
