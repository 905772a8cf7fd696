/*
 * Reads, copies, creates and lists files on host paths, and words the reason why a save failed.
 * Reading a file whole and opening it as a stream share one opening check, open_regular; the two
 * exclusive creators share write_all and remove their target when writing or closing fails.
 * Listing converts the Shift-JIS pattern for matching against host names and converts each match
 * back for the result. Failures come back as an empty optional, null, false or an empty list,
 * without a reason.
 */
#include "platform/files.h"

#include "platform/host_name.h"
#include "platform/name_match.h"
#include "platform/path_map.h"
#include "platform/sjis.h"
#include "platform/text_codec.h"
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::optional<FileStatus> file_status(const fs::path& host) {
  std::error_code ec;
  const fs::file_status st = fs::status(host, ec);
  if (ec || st.type() == fs::file_type::not_found) return std::nullopt;
  FileStatus out;
  out.is_directory = fs::is_directory(st);
  // A directory keeps size 0: what file_size gives for one depends on the implementation, and an
  // error would turn an existing folder into no status.
  if (!out.is_directory) {
    out.size = fs::file_size(host, ec);
    if (ec) return std::nullopt;
  }
  const auto written = fs::last_write_time(host, ec);
  if (ec) return std::nullopt;
  // The file clock may have another epoch than the system clock, so the time goes through to_sys
  // before it is cut to the system clock's tick.
  out.modified = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(written));
  return out;
}

std::optional<FileStatus> link_status(const fs::path& host) {
  struct stat info{};
  if (::lstat(host.c_str(), &info) != 0) return std::nullopt;
  FileStatus out;
  out.is_directory = S_ISDIR(info.st_mode);
  out.is_link = S_ISLNK(info.st_mode);
  out.size = static_cast<std::uint64_t>(info.st_size);
  out.modified = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
  return out;
}

namespace {

// A write may take fewer bytes than offered, so pointer and count advance by what was taken: 10
// bytes of which 4 are written leave 6, offered from data + 4. With n zero it succeeds without a
// call.
bool write_all(int fd, const char* data, ssize_t n) {
  while (n > 0) {
    const ssize_t written = ::write(fd, data, static_cast<std::size_t>(n));
    if (written < 0 && errno == EINTR) continue;
    // Zero bytes written counts as failure, since offering the same range again might never end.
    if (written <= 0) return false;
    data += written;
    n -= written;
  }
  return true;
}

bool copy_bytes(int in, int out) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!write_all(out, buffer, n)) return false;
  }
}

// A descriptor of a regular file of at most max_bytes, and its size; -1
// for anything else. Opening without blocking lets a pipe or device be
// told apart before anything waits on it.
int open_regular(const fs::path& host, std::uint64_t max_bytes, Links links, std::uint64_t& size) {
  const int no_follow = links == Links::refuse ? O_NOFOLLOW : 0;
  // O_NOCTTY keeps a terminal of this name from becoming the controlling one. O_NOFOLLOW makes the
  // open itself fail when the last name is a symbolic link.
  UniqueFd in(::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | no_follow));
  if (in.get() < 0) return -1;
  struct stat info{};
  // The descriptor is asked, not the path, so the file checked is the file that will be read even
  // if the name is changed in between.
  if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  if (static_cast<std::uint64_t>(info.st_size) > max_bytes) return -1;
  size = static_cast<std::uint64_t>(info.st_size);
  return in.release();
}

}  // namespace

std::FILE* open_regular_file(const fs::path& host, std::uint64_t max_bytes, std::uint64_t* size) {
  std::uint64_t found = 0;
  UniqueFd in(open_regular(host, max_bytes, Links::follow, found));
  if (in.get() < 0) return nullptr;
  std::FILE* file = ::fdopen(in.get(), "rb");
  if (file == nullptr) return nullptr;
  // From here the stream owns the descriptor and fclose closes it; letting go before fdopen
  // succeeded would leak it on failure.
  in.release();
  if (size != nullptr) *size = found;
  return file;
}

std::optional<std::string> read_file(const fs::path& host, std::uint64_t max_bytes, Links links) {
  std::uint64_t size = 0;
  UniqueFd in(open_regular(host, max_bytes, links, size));
  if (in.get() < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t have = 0;
  // The file may change while it is read: it ends where reading ends, and
  // growth past the bound refuses it.
  for (;;) {
    // A read with no room would return 0 and look like the end, so a full buffer grows first, to
    // max_bytes + 1 at most. That extra byte betrays growth: with a bound of 100 and a file of 100
    // that has grown to 150, the buffer goes to 101, fills, and is refused.
    if (have == bytes.size()) {
      if (bytes.size() > max_bytes) return std::nullopt;
      bytes.resize(std::min<std::uint64_t>(max_bytes + 1, bytes.size() + 4096));
    }
    const ssize_t n = ::read(in.get(), bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return bytes;
}

bool copy_file_exclusive(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return false;
  UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return false;
  // The new file gets mode 0666 less the umask, not the source's permissions.
  UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (out.get() < 0) return false;
  // Closing is part of the test because some file systems report a write error only then. The
  // removal is reached only after this call created the target, so a file that was there before is
  // not deleted.
  if (!copy_bytes(in.get(), out.get()) || !out.close()) {
    fs::remove(to, ec);
    return false;
  }
  return true;
}

bool create_file_exclusive(const fs::path& target, std::string_view bytes, unsigned mode) {
  UniqueFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode)));
  if (out.get() < 0) return false;
  if (!write_all(out.get(), bytes.data(), static_cast<ssize_t>(bytes.size())) || !out.close()) {
    std::error_code ec;
    fs::remove(target, ec);
    return false;
  }
  return true;
}

std::vector<FolderEntry> list_folder(const fs::path& folder, std::string_view pattern) {
  std::vector<FolderEntry> out;
  const std::string utf8_pattern = host_name_from_stored(pattern);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!wildcard_match(utf8_pattern, name)) continue;
    // Links are followed, so a link whose target is gone has no status and is left out, as is an
    // entry removed since it was listed.
    const auto status = file_status(entry.path());
    if (!status) continue;
    out.push_back({stored_from_host_name(name), entry.path(), *status});
  }
  // Stored names are compared byte by byte, so letter case counts in the order although matching
  // ignores it.
  std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return out;
}

std::vector<FolderEntry> list_matching(std::string_view stored_pattern, const fs::path& base) {
  // The pattern is the text after the last separator that is not the
  // second byte of a two-byte character.
  std::size_t cut = std::string_view::npos;
  // Steps by whole characters, since 0x5C, the backslash, is also the second byte of characters
  // such as 表 (0x95 0x5C); a search by bytes would cut such a name in two.
  for (std::size_t i = 0; i < stored_pattern.size(); i += sjis_char_length(stored_pattern, i)) {
    const char c = stored_pattern[i];
    if (sjis_char_length(stored_pattern, i) == 1 && (c == '\\' || c == '/')) cut = i;
  }
  if (cut == std::string_view::npos) return list_folder(base, stored_pattern);
  // The folder keeps its separator, so a root stays "C:\" and does not become "C:". For
  // "C:\data\*.LOC" cut is 7, the folder "C:\data\" and the pattern "*.LOC".
  const std::string_view folder = stored_pattern.substr(0, cut + 1);
  const auto host = path_map().find_existing(folder, base);
  if (!host) return {};
  return list_folder(*host, stored_pattern.substr(cut + 1));
}

namespace {

// The user's words for the reasons a save meets most.
std::string common_reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return utf8_to_cp932("書き込みが許されていません。");
    case EROFS: return utf8_to_cp932("読み取り専用の媒体です。");
    case ENOSPC:
    case EDQUOT: return utf8_to_cp932("空き容量が足りません。");
    // A save makes the file itself, so a name that is missing is taken to be a folder on the way
    // to it.
    case ENOENT: return utf8_to_cp932("フォルダーがありません。");
    case ENOTDIR: return utf8_to_cp932("フォルダーのはずの名前がファイルです。");
    case EISDIR: return utf8_to_cp932("同じ名前のフォルダーがあります。");
    case ENAMETOOLONG: return utf8_to_cp932("名前が長すぎます。");
    default: return {};
  }
}

}  // namespace

std::string write_failure_text(std::error_code why) {
  if (!why) return {};
  // The system's text follows the locale, which may well be UTF-8.
  const std::string system = utf8_to_cp932(why.message());
  // Maps a system code to its portable condition, whose value can be compared with the errno
  // names. A number from another category would mean something else, so it is not looked up and
  // the system's text stands alone.
  const std::error_condition kind = why.default_error_condition();
  const std::string common = kind.category() == std::generic_category() ? common_reason(kind.value()) : std::string();
  return common.empty() ? system : common + " (" + system + ")";
}

}  // namespace platform
