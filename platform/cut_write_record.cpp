#include "platform/cut_write_record.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/folder_sync.h"
#include "platform/places.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRecordHead = "kobu cut write 1";
// A record is a few paths long.
constexpr std::size_t kRecordMax = std::size_t{1} << 16;
// How long a look waits for another process's write of its file to end.
constexpr auto kWriterWait = std::chrono::seconds(10);
constexpr auto kWriterPoll = std::chrono::milliseconds(10);
// Looks again when a writer ends (and removes its record) while awaited.
constexpr int kLookAttempts = 64;

std::error_code last_error() { return {errno, std::generic_category()}; }

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Fields ended by NUL, which no path holds.
std::string record_bytes(const CutWriteRecord& record) {
  std::string bytes;
  for (const std::string& field : {std::string(kRecordHead), record.file.string(), record.old_text.string(),
                                   record.new_text.string(), std::to_string(record.old_size),
                                   std::to_string(record.new_size)})
    bytes.append(field).push_back('\0');
  return bytes;
}

std::optional<std::uint64_t> size_field(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<CutWriteRecord> parse_record(std::string_view bytes) {
  std::vector<std::string_view> fields;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    fields.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  if (fields.size() != 6 || fields[0] != kRecordHead) return std::nullopt;
  const auto old_size = size_field(fields[4]);
  const auto new_size = size_field(fields[5]);
  if (!old_size || !new_size) return std::nullopt;
  return CutWriteRecord{fs::path(fields[1]), fs::path(fields[2]), fs::path(fields[3]), *old_size, *new_size};
}

fs::path records_folder() {
  const fs::path state = user_state_folder();
  return state.empty() ? fs::path() : state / "cut-writes";
}

// Private: the records name the user's files.
bool make_records_folder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder.parent_path().parent_path(), ec);
  for (const fs::path& level : {folder.parent_path(), folder})
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return true;
}

std::string record_name(const struct stat& file) {
  char name[64];
  std::snprintf(name, sizeof name, "%llx-%llx", static_cast<unsigned long long>(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  return name;
}

// Whether the open file is still the one the path names.
bool still_named(int fd, const fs::path& path) {
  struct stat held{}, named{};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && same_file(held, named);
}

void remove_record(const fs::path& path) {
  ::unlink(path.c_str());
  sync_folder(path.parent_path());
}

// Waits a while for a running writer to let go of its record.
bool lock_record(int fd) {
  const auto until = std::chrono::steady_clock::now() + kWriterWait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(kWriterPoll);
  }
}

}  // namespace

void LockedCutWriteRecord::remove() const { remove_record(path_); }

// The record is written as NAME.part, locked, synced and then linked to
// NAME, which fails when a record of the file is there already. A part
// file a killed writer left is taken over by the next writer of the file.
std::optional<LockedCutWriteRecord> put_cut_write_record(const struct stat& file, const CutWriteRecord& record,
                                                         std::error_code& why) {
  const fs::path folder = records_folder();
  if (folder.empty()) {
    why = std::make_error_code(std::errc::no_such_file_or_directory);
    return std::nullopt;
  }
  if (!make_records_folder(folder)) {
    why = last_error();
    return std::nullopt;
  }
  const fs::path path = folder / record_name(file);
  const fs::path part = folder / (record_name(file) + ".part");
  UniqueFd fd(::open(part.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) {
    why = last_error();
    return std::nullopt;
  }
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !still_named(fd.get(), part)) {
    why = std::make_error_code(std::errc::device_or_resource_busy);
    return std::nullopt;
  }
  const std::string bytes = record_bytes(record);
  const bool written = ::ftruncate(fd.get(), 0) == 0 &&
                       ::pwrite(fd.get(), bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
                       ::fsync(fd.get()) == 0;
  if (!written) {
    why = last_error();
    ::unlink(part.c_str());
    return std::nullopt;
  }
  if (::link(part.c_str(), path.c_str()) != 0) {
    why = errno == EEXIST ? std::make_error_code(std::errc::device_or_resource_busy) : last_error();
    ::unlink(part.c_str());
    return std::nullopt;
  }
  ::unlink(part.c_str());
  if (!sync_folder(folder)) {
    why = last_error();
    remove_record(path);
    return std::nullopt;
  }
  return LockedCutWriteRecord(std::move(fd), path);
}

std::optional<FoundCutWriteRecord> find_cut_write_record(const struct stat& file, bool& busy) {
  busy = false;
  const fs::path folder = records_folder();
  if (folder.empty()) return std::nullopt;
  const fs::path path = folder / record_name(file);
  for (int attempt = 0; attempt < kLookAttempts; ++attempt) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) return std::nullopt;
    if (!lock_record(fd.get())) break;
    if (!still_named(fd.get(), path)) continue;
    std::string bytes(kRecordMax, '\0');
    const ssize_t got = ::pread(fd.get(), bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return FoundCutWriteRecord{LockedCutWriteRecord(std::move(fd), path), parse_record(bytes)};
  }
  busy = true;
  return std::nullopt;
}

}  // namespace platform
