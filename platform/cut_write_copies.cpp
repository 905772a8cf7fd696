#include "platform/cut_write_copies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::optional<OwnCopy> proven_copy(const fs::path& path, std::uint64_t size, const std::optional<Sha256Digest>& digest) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat info{};
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      static_cast<std::uint64_t>(info.st_size) != size)
    return std::nullopt;
  if (digest && sha256_of_file(fd.get()) != digest) return std::nullopt;
  return OwnCopy{std::move(fd), path};
}

}  // namespace

std::optional<OwnCopy> find_own_copy(const fs::path& recorded, const fs::path& looked_at, std::uint64_t size,
                                     const std::optional<Sha256Digest>& digest) {
  if (auto copy = proven_copy(recorded, size, digest)) return copy;
  const fs::path beside = looked_at.parent_path() / recorded.filename();
  if (beside == recorded) return std::nullopt;
  return proven_copy(beside, size, digest);
}

}  // namespace platform
