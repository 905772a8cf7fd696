#include "platform/cut_write_record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_sync.h"
#include "platform/places.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// How long a look waits for another process's write of its file to end.
constexpr auto kWriterWait = std::chrono::seconds(10);
constexpr auto kWriterPoll = std::chrono::milliseconds(10);
// Looks again when a writer ends (and removes its record) while awaited.
constexpr int kLookAttempts = 64;

class RecordsFolderCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "kobu.cut-writes"; }
  std::string message(int value) const override { return std::generic_category().message(value); }
  std::error_condition default_error_condition(int value) const noexcept override {
    return std::generic_category().default_error_condition(value);
  }
};

const RecordsFolderCategory& records_folder_category() {
  static const RecordsFolderCategory category;
  return category;
}

std::error_code folder_error(int value) { return {value, records_folder_category()}; }

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

// The names carry no device number, but where the file system has no
// other name.
std::string record_name(const LastingFileKey& file) { return file.file_system + "-" + hex(file.inode); }
std::string name_before(const LastingFileKey& file) { return hex(file.device) + "-" + hex(file.inode); }

// Private: the records name the user's files.
bool make_records_folder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder.parent_path().parent_path(), ec);
  for (const fs::path& level : {folder.parent_path(), folder})
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return true;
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

enum class Look { kNone, kBusy, kFound };

// The record at the path, locked, once its writer let go of it.
Look take_record(const fs::path& path, std::optional<FoundCutWriteRecord>& found) {
  for (int attempt = 0; attempt < kLookAttempts; ++attempt) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) return Look::kNone;
    if (!lock_record(fd.get())) return Look::kBusy;
    if (!still_named(fd.get(), path)) continue;
    std::string bytes(kCutWriteRecordMax + 1, '\0');
    const ssize_t got = ::pread(fd.get(), bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    found.emplace(FoundCutWriteRecord{LockedCutWriteRecord(std::move(fd), path), read_cut_write_record(bytes)});
    return Look::kFound;
  }
  return Look::kBusy;
}

// Whether a record taken is of this file: one of the current form names
// its file system, inode and birth; one of the earlier form only its name
// does, so its device and inode are taken as the file's.
bool of_this_file(std::optional<CutWriteRecord>& record, const LastingFileKey& file) {
  if (!record) return true;
  if (!record->old_hash) {
    record->key = {file.file_system, file.device, file.inode, std::nullopt, std::nullopt};
    return true;
  }
  return record->key.inode == file.inode && same_file_born(record->key, file);
}

// Records of a file system named by its device number, for this inode,
// under another number.
std::vector<fs::path> renumbered_records(const fs::path& folder, const LastingFileKey& file) {
  std::vector<fs::path> paths;
  const std::string own = record_name(file), tail = "-" + hex(file.inode);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with('d') && name.ends_with(tail) && name != own) paths.push_back(it->path());
  }
  return paths;
}

}  // namespace

void LockedCutWriteRecord::remove() const { remove_record(path_); }

fs::path cut_write_records_folder() {
  const fs::path state = user_state_folder();
  return state.empty() ? fs::path() : state / "cut-writes";
}

bool is_records_folder_error(std::error_code why) { return why.category() == records_folder_category(); }

// The record is written as NAME.part, locked, synced and then linked to
// NAME, which fails when a record of the file is there already. A part
// file a killed writer left is taken over by the next writer of the file.
std::optional<LockedCutWriteRecord> put_cut_write_record(const LastingFileKey& file, const CutWriteRecord& record,
                                                         std::error_code& why) {
  const fs::path folder = cut_write_records_folder();
  if (folder.empty()) {
    why = folder_error(ENOENT);
    return std::nullopt;
  }
  if (!make_records_folder(folder)) {
    why = folder_error(errno);
    return std::nullopt;
  }
  const fs::path path = folder / record_name(file);
  const fs::path part = folder / (record_name(file) + ".part");
  struct stat before{};
  if (::lstat((folder / name_before(file)).c_str(), &before) == 0) {
    why = std::make_error_code(std::errc::device_or_resource_busy);
    return std::nullopt;
  }
  UniqueFd fd(::open(part.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) {
    why = folder_error(errno);
    return std::nullopt;
  }
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !still_named(fd.get(), part)) {
    why = std::make_error_code(std::errc::device_or_resource_busy);
    return std::nullopt;
  }
  const std::string bytes = cut_write_record_text(record);
  const bool written = ::ftruncate(fd.get(), 0) == 0 &&
                       ::pwrite(fd.get(), bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
                       ::fsync(fd.get()) == 0;
  if (!written) {
    why = folder_error(errno);
    ::unlink(part.c_str());
    return std::nullopt;
  }
  if (::link(part.c_str(), path.c_str()) != 0) {
    why = errno == EEXIST ? std::make_error_code(std::errc::device_or_resource_busy) : folder_error(errno);
    ::unlink(part.c_str());
    return std::nullopt;
  }
  ::unlink(part.c_str());
  if (!sync_folder(folder)) {
    why = folder_error(errno);
    remove_record(path);
    return std::nullopt;
  }
  return LockedCutWriteRecord(std::move(fd), path);
}

std::optional<FoundCutWriteRecord> find_cut_write_record(const LastingFileKey& file, const fs::path& host,
                                                         bool& busy) {
  busy = false;
  const fs::path folder = cut_write_records_folder();
  if (folder.empty()) return std::nullopt;
  std::vector<fs::path> paths{folder / record_name(file), folder / name_before(file)};
  for (std::size_t at = 0; at < paths.size(); ++at) {
    std::optional<FoundCutWriteRecord> found;
    const Look look = take_record(paths[at], found);
    if (look == Look::kBusy && at < 2) {
      busy = true;
      return std::nullopt;
    }
    // A record of a renumbered file system is this file's where it names
    // the path looked at; else only where the file's bytes prove it.
    if (look == Look::kFound && at >= 2) {
      if (!found->record) continue;
      found->proven_by_bytes_only = found->record->file != host;
    }
    if (look == Look::kFound && of_this_file(found->record, file)) return found;
    // Under the file's own name, a record of another file born on the
    // inode is stale; under another device number it may be another file
    // system's, which is not here.
    if (look == Look::kFound && at < 2) found->lock.remove();
    if (at == 1 && keyed_by_device(file))
      for (fs::path& renumbered : renumbered_records(folder, file)) paths.push_back(std::move(renumbered));
  }
  return std::nullopt;
}

}  // namespace platform
