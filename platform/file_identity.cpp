#include "platform/file_identity.h"

#include <sys/stat.h>

namespace platform {

std::optional<FileId> file_id(const std::filesystem::path& host) {
  struct stat info{};
  if (::stat(host.c_str(), &info) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace platform
