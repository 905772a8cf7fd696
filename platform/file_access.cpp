#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::error_code may_write_file(const std::filesystem::path& host) {
  struct stat info{};
  if (::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  // The system lets a privileged process write any file; its owner's
  // choice of no write bit at all still stands.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return std::make_error_code(std::errc::permission_denied);
  if (::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) != 0) return {errno, std::generic_category()};
  return {};
}

}  // namespace platform
