#include "platform/cut_write_record.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/folder_sync.h"
#include "platform/places.h"
#include "platform/process_place.h"
#include "platform/temporary_names.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// How long a look waits for another process's write of its file to end.
constexpr auto kWriterWait = std::chrono::seconds(10);
constexpr auto kWriterPoll = std::chrono::milliseconds(10);
// Looks again when a writer ends (and removes its record) while awaited.
constexpr int kLookAttempts = 64;
// Names a writer tries for one key ("NAME", "NAME~2", ...).
constexpr int kNamesPerKey = 16;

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

std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

template <class Number>
std::string hex_or_none(const std::optional<Number>& value) {
  return value ? hex(static_cast<std::uint64_t>(*value)) : std::string("n");
}

// "-INO-GEN-BIRTH": what follows the file system in the current names.
std::string file_part(const LastingFileKey& file) {
  return "-" + hex(file.inode) + "-" + hex_or_none(file.generation) + "-" + hex_or_none(file.birth_ns);
}
std::string record_name(const LastingFileKey& file) { return file.file_system + file_part(file); }
// The names earlier programs gave.
std::string name_without_birth(const LastingFileKey& file) { return file.file_system + "-" + hex(file.inode); }
std::string name_by_device(const LastingFileKey& file) { return hex(file.device) + "-" + hex(file.inode); }

bool all_digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool all_hex(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// NAME, or NAME~N.
bool is_name_or_next(std::string_view name, std::string_view base) {
  if (!name.starts_with(base)) return false;
  name.remove_prefix(base.size());
  return name.empty() || (name.starts_with('~') && all_digits(name.substr(1)));
}

enum class NameOf { kFile, kRenumbered, kOther };

// Whether an entry is named for the file: by its key as it is now, or,
// for a file system known by its device number, by its inode under
// another number.
NameOf name_of(std::string_view name, const LastingFileKey& file) {
  if (is_name_or_next(name, record_name(file)) || name == name_without_birth(file) || name == name_by_device(file))
    return NameOf::kFile;
  if (!keyed_by_device(file) || !name.starts_with('d')) return NameOf::kOther;
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || !all_hex(name.substr(1, dash - 1))) return NameOf::kOther;
  const std::string_view rest = name.substr(dash);
  return is_name_or_next(rest, file_part(file)) || rest == "-" + hex(file.inode) ? NameOf::kRenumbered
                                                                                 : NameOf::kOther;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the open file is still the one the path names.
bool still_named(int fd, const fs::path& path) {
  struct stat held{}, named{};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && same_file(held, named);
}

// Another user, or anyone else, may put or change nothing in it.
bool is_private_folder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool entry_there(const fs::path& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

void remove_entry(const fs::path& path) {
  ::unlink(path.c_str());
  sync_folder(path.parent_path());
}

// Waits a while, where asked, for a running writer to let go of a record.
bool lock_record(int fd, bool wait) {
  const auto until = std::chrono::steady_clock::now() + kWriterWait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || !wait || std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(kWriterPoll);
  }
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

enum class Take { kGone, kBusy, kUnreadable, kRead };

// The record at the path, locked once its writer let go of it. An entry
// that is no regular file is never opened: a pipe would block the look, a
// device act on it.
Take take_record(const fs::path& path, bool wait, std::optional<FoundCutWriteRecord>& found) {
  for (int attempt = 0; attempt < kLookAttempts; ++attempt) {
    struct stat info{};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? Take::kGone : Take::kUnreadable;
    if (!S_ISREG(info.st_mode)) return Take::kUnreadable;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) {
      if (errno == ENOENT) continue;
      return Take::kUnreadable;
    }
    if (!lock_record(fd.get(), wait)) return Take::kBusy;
    if (!still_named(fd.get(), path)) continue;
    struct stat held{};
    if (::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) return Take::kUnreadable;
    std::string bytes(kCutWriteRecordMax + 1, '\0');
    const ssize_t got = ::pread(fd.get(), bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::optional<CutWriteRecord> record = read_cut_write_record(bytes);
    if (!record) return Take::kUnreadable;
    found.emplace(FoundCutWriteRecord{LockedCutWriteRecord(std::move(fd), path), std::move(*record)});
    return Take::kRead;
  }
  return Take::kBusy;
}

// Whether a record read is of the file's key: one of the first form names
// it by its entry's name alone, so it is given the file's key.
bool of_key(CutWriteRecord& record, const LastingFileKey& file, NameOf named) {
  if (record.form == CutWriteRecordForm::kPathsAndSizes) {
    record.key = {file.file_system, file.device, file.inode, std::nullopt, std::nullopt};
    return named == NameOf::kFile;
  }
  const bool file_system = named == NameOf::kFile ? record.key.file_system == file.file_system
                                                  : keyed_by_device(record.key);
  return file_system && record.key.inode == file.inode && same_file_born(record.key, file);
}

// Writes the whole text or fails (errno set).
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

void LockedCutWriteRecord::remove() const { remove_entry(path_); }

fs::path cut_write_records_folder() {
  const fs::path state = user_state_folder();
  return state.empty() ? fs::path() : state / "cut-writes";
}

std::error_code records_folder_error(int value) { return {value, records_folder_category()}; }

bool is_records_folder_error(std::error_code why) { return why.category() == records_folder_category(); }

bool ready_records_folder(std::error_code& why) {
  const fs::path folder = cut_write_records_folder();
  if (folder.empty()) {
    why = records_folder_error(ENOENT);
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder.parent_path().parent_path(), ec);
  for (const fs::path& level : {folder.parent_path(), folder})
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
      why = records_folder_error(errno);
      return false;
    }
  struct stat info{};
  if (::lstat(folder.c_str(), &info) != 0) {
    why = records_folder_error(errno);
    return false;
  }
  if (!is_private_folder(info)) {
    why = records_folder_error(S_ISDIR(info.st_mode) ? EPERM : ENOTDIR);
    return false;
  }
  return true;
}

UniqueFd open_records_temporary(fs::path& name, std::error_code& why) {
  if (!ready_records_folder(why)) return UniqueFd();
  const fs::path folder = cut_write_records_folder();
  const std::string place = process_place();
  // What a killed writer left is removed by the next one.
  for (const std::string& entry : names_in(folder)) {
    if (!entry.starts_with(kOwnFolderSaveMark)) continue;
    const std::optional<pid_t> pid = writer_here(std::string_view(entry).substr(kOwnFolderSaveMark.size()), place);
    struct stat info{};
    const fs::path path = folder / entry;
    if (pid && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && writer_gone(*pid))
      ::unlink(path.c_str());
  }
  for (int attempt = 0; attempt < kLookAttempts; ++attempt) {
    name = temporary_in(folder, place);
    UniqueFd fd(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd) return fd;
    if (errno != EEXIST) break;
  }
  why = records_folder_error(errno);
  name.clear();
  return UniqueFd();
}

std::optional<LockedCutWriteRecord> put_cut_write_record(const LastingFileKey& file, const CutWriteRecord& record,
                                                         const std::function<bool(const CutWriteRecord&)>& is_files,
                                                         std::error_code& why) {
  fs::path part;
  UniqueFd fd = open_records_temporary(part, why);
  if (!fd) return std::nullopt;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !write_all(fd.get(), cut_write_record_text(record)) ||
      ::fsync(fd.get()) != 0) {
    why = records_folder_error(errno);
    ::unlink(part.c_str());
    return std::nullopt;
  }
  const fs::path folder = part.parent_path();
  const std::string base = record_name(file);
  why = std::make_error_code(std::errc::device_or_resource_busy);
  for (int n = 1, attempt = 0; n <= kNamesPerKey && attempt < kLookAttempts; ++attempt) {
    const fs::path path = folder / (n == 1 ? base : base + "~" + std::to_string(n));
    // Copies a told write left keep their names: the record takes another.
    if (entry_there(path.string() + ".old") || entry_there(path.string() + ".new")) {
      ++n;
      continue;
    }
    if (::link(part.c_str(), path.c_str()) == 0) {
      ::unlink(part.c_str());
      if (!sync_folder(folder)) {
        why = records_folder_error(errno);
        remove_entry(path);
        return std::nullopt;
      }
      why.clear();
      return LockedCutWriteRecord(std::move(fd), path);
    }
    if (errno != EEXIST) {
      why = records_folder_error(errno);
      break;
    }
    // Another file's record of this key takes nothing from this one; the
    // file's own, a writer's or one unread refuse the write.
    std::optional<FoundCutWriteRecord> there;
    const Take take = take_record(path, false, there);
    if (take == Take::kGone) continue;
    if (take != Take::kRead || (of_key(there->record, file, NameOf::kFile) && is_files(there->record))) break;
    ++n;
  }
  ::unlink(part.c_str());
  return std::nullopt;
}

RecordsOfFile find_cut_write_records(const LastingFileKey& file) {
  RecordsOfFile found;
  const fs::path folder = cut_write_records_folder();
  struct stat info{};
  // A folder another may write holds nothing this program trusts.
  if (folder.empty() || ::lstat(folder.c_str(), &info) != 0 || !is_private_folder(info)) return found;
  std::vector<std::pair<NameOf, std::string>> named;
  for (std::string& name : names_in(folder)) {
    const NameOf of = name_of(name, file);
    if (of != NameOf::kOther) named.emplace_back(of, std::move(name));
  }
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [of, name] : named) {
    const bool own = of == NameOf::kFile;
    std::optional<FoundCutWriteRecord> taken;
    const fs::path path = folder / name;
    switch (take_record(path, own, taken)) {
      case Take::kGone:
        break;
      case Take::kBusy:
        // Under another device number, a writer of another file system's.
        if (own) {
          found.busy = true;
          return found;
        }
        break;
      case Take::kUnreadable:
        if (own) {
          found.unreadable = path;
          return found;
        }
        break;
      case Take::kRead:
        if (of_key(taken->record, file, of)) found.records.push_back(std::move(*taken));
        break;
    }
  }
  return found;
}

}  // namespace platform
