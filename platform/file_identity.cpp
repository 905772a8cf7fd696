/*
 * Reads file identity and state straight from the system's stat calls. The lookups share state_of,
 * which turns one stat result into identity and stamp together, so both describe the same moment.
 * Failures come back as an empty result, false or kNothing, without the reason.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace platform {

namespace {

std::int64_t nanoseconds(const struct timespec& at) {
  return static_cast<std::int64_t>(at.tv_sec) * 1'000'000'000 + at.tv_nsec;
}

// Both parts must come from one stat result; two calls could mix a replaced file's identity with
// its successor's stamp.
FileState state_of(const struct stat& info) {
  return {{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
          {static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)}};
}

std::optional<std::string> link_text(const std::filesystem::path& host, std::size_t size) {
  // A link's text may grow between the lstat and the read.
  std::vector<char> text(size + 2);
  const ssize_t got = ::readlink(host.c_str(), text.data(), text.size());
  // readlink cuts long text without an error, so a full buffer is treated as cut. For size 5 the
  // buffer has 7 bytes and up to 6 are accepted.
  if (got < 0 || static_cast<std::size_t>(got) >= text.size()) return std::nullopt;
  return std::string(text.data(), static_cast<std::size_t>(got));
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

// Unlike the path overload, this accepts any kind of open file.
std::optional<FileState> file_state(int fd) {
  struct stat info{};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return state_of(info);
}

bool has_other_names(const std::filesystem::path& file, bool own_entry) {
  struct stat info{};
  // With own_entry a symbolic link is seen as itself, is not a regular file and so gives false.
  const int looked = own_entry ? ::lstat(file.c_str(), &info) : ::stat(file.c_str(), &info);
  return looked == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1;
}

PathLook look_at_path(const std::filesystem::path& host) {
  PathLook look;
  struct stat own{};
  if (::lstat(host.c_str(), &own) != 0) return look;
  if (S_ISLNK(own.st_mode)) {
    // An unreadable link is no name of a file to be written through.
    look.link = link_text(host, static_cast<std::size_t>(own.st_size));
    if (!look.link) look.link = std::string();
  }
  // Without a link the first look already describes the file; only a link needs the second,
  // following call.
  struct stat named = own;
  if (look.link && ::stat(host.c_str(), &named) != 0) {
    look.kind = PathLook::Kind::kDangling;
    return look;
  }
  if (S_ISREG(named.st_mode)) {
    look.kind = PathLook::Kind::kFile;
    look.file = state_of(named);
  } else {
    look.kind = S_ISDIR(named.st_mode) ? PathLook::Kind::kFolder : PathLook::Kind::kSpecial;
  }
  return look;
}

std::optional<std::filesystem::path> folders_resolved(const std::filesystem::path& host) {
  std::error_code unresolved;
  const std::filesystem::path folder = std::filesystem::canonical(host.parent_path(), unresolved);
  if (unresolved) return std::nullopt;
  // The last name is joined on unresolved and need not exist.
  return folder / host.filename();
}

}  // namespace platform
