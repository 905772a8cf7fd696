/*
 * Checks a copy by its inode's attributes, then by its bytes, and hands back a private duplicate
 * of what was read. prove_copy feeds each buffer to both the memory file and the digester, so the
 * digest vouches for the duplicate, not for the path. is_copy_beside judges only a path's name and
 * folder and opens nothing.
 */
#include "platform/cut_write_copies.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/temporary_names.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

bool is_own_copy(const struct stat& info, std::uint64_t size) {
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1 &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && static_cast<std::uint64_t>(info.st_size) == size;
}

bool write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    // A return of 0 counts as failure, or the loop could spin without progress.
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

std::optional<ProvenCopy> prove_copy(const fs::path& path, std::uint64_t size, const std::optional<TextDigest>& digest,
                                     DigestAlgorithm algorithm) {
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0 || !is_own_copy(info, size)) return std::nullopt;
  // The path may name another file since the lstat, so the open one is checked again; O_NONBLOCK
  // keeps a pipe from blocking the open.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd || ::fstat(fd.get(), &info) != 0 || !is_own_copy(info, size)) return std::nullopt;
  UniqueFd held(::memfd_create("kobu-proven-copy", MFD_CLOEXEC));
  if (!held) return std::nullopt;
  TextDigester digester(algorithm);
  std::vector<char> buffer(kChunk);
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    total += static_cast<std::uint64_t>(got);
    // Grown since the look: no copy its writer made.
    if (total > size || !write_all(held.get(), buffer.data(), static_cast<std::size_t>(got))) return std::nullopt;
    if (digest) digester.add(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
  // A copy that shrank while being read fails here. On success the memory file's offset stands at
  // its end.
  if (total != size || (digest && digester.finish() != *digest)) return std::nullopt;
  return ProvenCopy{std::move(held), path};
}

bool is_copy_beside(const fs::path& path, const fs::path& file, std::string_view mark) {
  if (!path.filename().string().starts_with(temporary_prefix(file, mark))) return false;
  struct stat folder{};
  // stat judges a linked folder by its target; mode 0755 passes, 0775 fails.
  return ::stat(path.parent_path().c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
         folder.st_uid == ::geteuid() && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace platform
