#include "platform/file_identity.h"

#include <sys/stat.h>

namespace platform {

namespace {

FileState state_of(const struct stat& info) {
  return {{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
          {static_cast<std::uint64_t>(info.st_size),
           static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec}};
}

}  // namespace

std::optional<FileId> file_id(const std::filesystem::path& host) {
  struct stat info{};
  if (::stat(host.c_str(), &info) != 0) return std::nullopt;
  return state_of(info).id;
}

std::optional<FileState> file_state(const std::filesystem::path& host) {
  struct stat info{};
  if (::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return state_of(info);
}

std::optional<FileState> file_state(int fd) {
  struct stat info{};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return state_of(info);
}

}  // namespace platform
