#include "platform/cut_write.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/places.h"
#include "platform/process_place.h"
#include "platform/temporary_names.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyChunk = std::size_t{1} << 16;
constexpr std::size_t kCompareChunk = std::size_t{1} << 20;
constexpr int kNameAttempts = 64;
constexpr std::string_view kRecordHead = "kobu cut write 1";
// A record is a few paths long.
constexpr std::size_t kRecordMax = std::size_t{1} << 16;
// How long a read waits for another process's write of its file to end.
constexpr auto kWriterWait = std::chrono::seconds(10);
constexpr auto kWriterPoll = std::chrono::milliseconds(10);

std::function<void(CutWriteStep, std::uint64_t)>& step_hook() {
  static std::function<void(CutWriteStep, std::uint64_t)> hook;
  return hook;
}

void at_step(CutWriteStep step, std::uint64_t at) {
  if (step_hook()) step_hook()(step, at);
}

std::error_code last_error() { return {errno, std::generic_category()}; }

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool sync_folder(const fs::path& folder) {
  const Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd && ::fsync(fd.get()) == 0;
}

// Makes one open file's bytes the same as another's, from the start, and
// syncs it; false with errno set on any failure.
bool copy_whole(int from, int to, std::optional<CutWriteStep> step) {
  std::vector<char> buffer(kCopyChunk);
  off_t at = 0;
  for (;;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    if (step) at_step(*step, static_cast<std::uint64_t>(at));
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(got - done), at + done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return false;
      done += put;
    }
    at += got;
  }
  return ::ftruncate(to, at) == 0 && ::fsync(to) == 0;
}

// Reads the whole range or fails.
bool read_at(int fd, char* into, std::size_t size, off_t at) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t got = ::pread(fd, into + done, size - done, at + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

struct Record {
  fs::path file;
  fs::path old_text;
  fs::path new_text;
  std::uint64_t old_size = 0;
  std::uint64_t new_size = 0;
};

// Fields ended by NUL, which no path holds.
std::string record_bytes(const Record& record) {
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

std::optional<Record> parse_record(std::string_view bytes) {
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
  return Record{fs::path(fields[1]), fs::path(fields[2]), fs::path(fields[3]), *old_size, *new_size};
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

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the open file is still the one the path names.
bool still_named(int fd, const fs::path& path) {
  struct stat held{}, named{};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && same_file(held, named);
}

void remove_record(const fs::path& path) {
  ::unlink(path.c_str());
  sync_folder(path.parent_path());
}

void remove_copies(const fs::path& old_text, const fs::path& new_text) {
  ::unlink(old_text.c_str());
  ::unlink(new_text.c_str());
}

// The record of a running write, locked while its writer lives.
class HeldRecord {
 public:
  HeldRecord(Fd fd, fs::path path) : fd_(std::move(fd)), path_(std::move(path)) {}
  void release() const { remove_record(path_); }

 private:
  Fd fd_;
  fs::path path_;
};

// The record is written as NAME.part, locked, synced and then linked to
// NAME, which fails when a record of the file is there already. A part
// file a killed writer left is taken over by the next writer of the file.
std::optional<HeldRecord> hold_record(const struct stat& file, const Record& record, std::error_code& why) {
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
  Fd fd(::open(part.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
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
  return HeldRecord(std::move(fd), path);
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

// What a file's bytes are against the two texts of its cut write.
struct Likeness {
  bool old_text = false;
  bool new_text = false;
  bool mixed = false;  // each byte the old text's or the new one's there
};

std::optional<Likeness> compare(int file, std::uint64_t size, int old_text, std::uint64_t old_size, int new_text,
                                std::uint64_t new_size) {
  Likeness like{old_text >= 0 && size == old_size, new_text >= 0 && size == new_size,
                old_text >= 0 && new_text >= 0 && size >= std::min(old_size, new_size) &&
                    size <= std::max(old_size, new_size)};
  std::vector<char> f(kCompareChunk), o(kCompareChunk), n(kCompareChunk);
  for (std::uint64_t at = 0; at < size && (like.old_text || like.new_text || like.mixed); at += kCompareChunk) {
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kCompareChunk, size - at));
    const auto part_of = [&](std::uint64_t whole) {
      return static_cast<std::size_t>(at < whole ? std::min<std::uint64_t>(count, whole - at) : 0);
    };
    const std::size_t in_old = part_of(old_size), in_new = part_of(new_size);
    const off_t offset = static_cast<off_t>(at);
    if (!read_at(file, f.data(), count, offset)) return std::nullopt;
    if ((like.old_text || like.mixed) && !read_at(old_text, o.data(), in_old, offset)) return std::nullopt;
    if ((like.new_text || like.mixed) && !read_at(new_text, n.data(), in_new, offset)) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
      const bool as_old = i < in_old && f[i] == o[i];
      const bool as_new = i < in_new && f[i] == n[i];
      like.old_text = like.old_text && as_old;
      like.new_text = like.new_text && as_new;
      like.mixed = like.mixed && (as_old || as_new);
    }
  }
  return like;
}

// A copy as the record gives it: a regular file of the size written.
Fd open_copy(const fs::path& path, std::uint64_t size) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  struct stat info{};
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) != size)
    return Fd();
  return fd;
}

// The repair itself, under the record's lock.
CutWriteOutcome finish(const fs::path& host, const struct stat& id, const Record& record, const fs::path& record_path) {
  CutWriteOutcome outcome{CutWriteRepair::kFailed, false, record.file, record.old_text, record.new_text, {}};
  // A file this user may not write is still compared: it may need nothing.
  Fd file(::open(host.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
  const std::error_code unwritable = file ? std::error_code() : last_error();
  if (!file) file = Fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info{};
  if (!file || ::fstat(file.get(), &info) != 0) {
    outcome.why = last_error();
    return outcome;
  }
  // Another file took the name since it was looked at: its own look comes.
  if (!same_file(info, id) || !S_ISREG(info.st_mode)) return {};
  const Fd old_text = open_copy(record.old_text, record.old_size);
  const Fd new_text = open_copy(record.new_text, record.new_size);
  const auto like = compare(file.get(), static_cast<std::uint64_t>(info.st_size), old_text.get(), record.old_size,
                            new_text.get(), record.new_size);
  if (!like) {
    outcome.why = last_error();
    return outcome;
  }
  // The writer touches the file only once both copies are whole: without
  // a whole new text it never began, and the file is as it found it
  // unless another program changed it.
  if (!new_text) {
    remove_record(record_path);
    if (old_text && !like->old_text) {
      outcome.repair = CutWriteRepair::kLeft;
      outcome.touched = true;
      return outcome;
    }
    outcome.repair = CutWriteRepair::kKeptOld;
    ::unlink(record.old_text.c_str());
    return outcome;
  }
  outcome.touched = !like->old_text;
  if (like->new_text || like->old_text || like->mixed) {
    if (!like->new_text && unwritable) {
      outcome.why = unwritable;
      return outcome;
    }
    if (!like->new_text && !copy_whole(new_text.get(), file.get(), {})) {
      outcome.why = last_error();
      // The new text does not fit (a full disk): the old one does, and no
      // name is left reading a mixed text; the new text stays beside it.
      if (!old_text || !copy_whole(old_text.get(), file.get(), {})) return outcome;
      outcome.repair = CutWriteRepair::kUndone;
      remove_record(record_path);
      ::unlink(record.old_text.c_str());
      return outcome;
    }
    outcome.repair = CutWriteRepair::kFinished;
    remove_record(record_path);
    remove_copies(record.old_text, record.new_text);
    return outcome;
  }
  remove_record(record_path);
  outcome.repair = CutWriteRepair::kLeft;
  return outcome;
}

}  // namespace

void set_cut_write_step_hook(std::function<void(CutWriteStep, std::uint64_t)> hook) { step_hook() = std::move(hook); }

CutWriteOutcome repair_cut_write(const fs::path& host) {
  struct stat id{};
  const fs::path folder = records_folder();
  if (folder.empty() || ::stat(host.c_str(), &id) != 0 || !S_ISREG(id.st_mode)) return {};
  const fs::path path = folder / record_name(id);
  // A writer that ends while the lock is awaited removes its record: the
  // look then starts again, and finds none or a newer one.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const Fd record(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!record) return {};
    if (!lock_record(record.get())) return {CutWriteRepair::kBusy, false, host, {}, {}, {}};
    if (!still_named(record.get(), path)) continue;
    std::string bytes(kRecordMax, '\0');
    const ssize_t got = ::pread(record.get(), bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    const std::optional<Record> parsed = parse_record(bytes);
    // A record this program cannot read names nothing it could repair.
    if (!parsed) {
      remove_record(path);
      return {};
    }
    return finish(host, id, *parsed, path);
  }
  return {CutWriteRepair::kBusy, false, host, {}, {}, {}};
}

namespace {

// A name beside the target that nothing has now; a file is given it only
// by link(), which never writes over one made meanwhile.
fs::path free_name(const fs::path& target, std::string_view place, std::string_view mark) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    fs::path name = temporary_beside(target, place, mark);
    struct stat info{};
    if (::lstat(name.c_str(), &info) != 0 && errno == ENOENT) return name;
  }
  return {};
}

// Gives a whole file its final name.
bool rename_whole(const fs::path& from, const fs::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

fs::path whole_path(const fs::path& path) {
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec);
  return ec ? path : whole;
}

// A new file beside the target, under a leftover's name until whole.
Fd open_part(const fs::path& target, std::string_view place, fs::path& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = temporary_beside(target, place, kSaveMark);
    Fd fd(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd || errno != EEXIST) return fd;
  }
  return Fd();
}

}  // namespace

bool write_over_in_place(const fs::path& target, const fs::path& text, int text_fd,
                         const std::function<bool()>& may_replace, std::error_code& why,
                         std::optional<FileState>& written) {
  // An earlier write cut short is finished first, so that the old text
  // copied below is a whole text.
  const CutWriteOutcome earlier = repair_cut_write(target);
  if (earlier.repair == CutWriteRepair::kBusy || earlier.repair == CutWriteRepair::kFailed) {
    why = earlier.why ? earlier.why : std::make_error_code(std::errc::device_or_resource_busy);
    return false;
  }
  const Fd to(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
  struct stat id{}, from{};
  if (!to || ::fstat(to.get(), &id) != 0 || ::fstat(text_fd, &from) != 0) {
    why = last_error();
    return false;
  }
  if (!S_ISREG(id.st_mode)) {
    why = not_plain_file_error();
    return false;
  }
  const std::string place = process_place();
  fs::path old_part;
  const Fd old = open_part(target, place, old_part);
  if (!old) {
    why = last_error();
    return false;
  }
  struct stat old_info{};
  if (!copy_whole(to.get(), old.get(), CutWriteStep::kOldCopy) || ::fstat(old.get(), &old_info) != 0) {
    why = last_error();
    ::unlink(old_part.c_str());
    return false;
  }
  // The record comes before the copies take their final names: a copy of
  // such a name is whole, and is never without the record naming it.
  const fs::path old_text = free_name(target, place, kOldTextMark);
  const fs::path new_text = free_name(target, place, kNewTextMark);
  const Record record{whole_path(target), whole_path(old_text), whole_path(new_text),
                      static_cast<std::uint64_t>(old_info.st_size), static_cast<std::uint64_t>(from.st_size)};
  const std::optional<HeldRecord> held =
      old_text.empty() || new_text.empty() ? std::nullopt : hold_record(id, record, why);
  if (!held) {
    if (!why) why = std::make_error_code(std::errc::file_exists);
    ::unlink(old_part.c_str());
    return false;
  }
  at_step(CutWriteStep::kRecorded, 0);
  const auto undo = [&] {
    held->release();
    remove_copies(old_text, new_text);
    ::unlink(old_part.c_str());
  };
  if (!rename_whole(old_part, old_text) || !rename_whole(text, new_text) || !sync_folder(target.parent_path())) {
    why = last_error();
    undo();
    return false;
  }
  at_step(CutWriteStep::kCopiesWhole, 0);
  if (!may_replace()) {
    undo();
    return false;
  }
  if (!copy_whole(text_fd, to.get(), CutWriteStep::kOverwrite)) {
    why = last_error();
    // Where even the old text cannot be put back, the record stays, for
    // the next look to finish from the new text.
    if (copy_whole(old.get(), to.get(), {})) undo();
    return false;
  }
  written = file_state(to.get());
  at_step(CutWriteStep::kFileWhole, 0);
  held->release();
  at_step(CutWriteStep::kRecordRemoved, 0);
  remove_copies(old_text, new_text);
  return true;
}

}  // namespace platform
