#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "platform/process_place.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 64;
// Links followed to the file a target names, as the system's own bound.
constexpr int kLinkHops = 40;
// Bytes of the target's name a temporary name keeps: with the mark, the
// place and two counts it stays within a folder entry's 255.
constexpr std::size_t kNameKept = 200;
constexpr std::string_view kMark = ".kobu-save-";
// The old text of a file written in place: never removed but by its writer.
constexpr std::string_view kOldMark = ".kobu-old-";

// ".NAME" and the mark, NAME cut (at a character's start) when too long.
std::string temporary_prefix(const fs::path& target, std::string_view mark = kMark) {
  std::string name = target.filename().string();
  if (name.size() > kNameKept) {
    std::size_t cut = kNameKept;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return "." + name + std::string(mark);
}

// A place that cannot be told is written as one no process ever has, so
// such a file is never taken for a leftover.
fs::path temporary_beside(const fs::path& target, std::string_view place, std::string_view mark = kMark) {
  static std::atomic<unsigned> counter{0};
  std::string name = temporary_prefix(target, mark) + std::string(place.empty() ? "unplaced" : place) + "-" +
                     std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return target.parent_path() / name;
}

// A regular file that other names (hard links) read too.
bool has_other_names(const fs::path& file) {
  struct stat info{};
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1;
}

// Makes one open file's bytes the same as another's, from the start, and
// syncs it; false with errno set on any failure.
bool copy_whole(int from, int to) {
  char buffer[1 << 16];
  off_t at = 0;
  for (;;) {
    const ssize_t got = ::pread(from, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::pwrite(to, buffer + done, static_cast<std::size_t>(got - done), at + done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return false;
      done += put;
    }
    at += got;
  }
  return ::ftruncate(to, at) == 0 && ::fsync(to) == 0;
}

// The file a chain of symbolic links ends at (the path itself when it is
// no link); empty for a loop or a link that cannot be read.
fs::path file_named_by(const fs::path& target) {
  fs::path at = target;
  for (int hop = 0; hop < kLinkHops; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) return {};
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return {};
}

bool all_digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process of a name "PLACE-PID-N" (the part after the prefix)
// when PLACE is this process's place.
std::optional<pid_t> writer_here(std::string_view rest, std::string_view place) {
  if (place.empty() || !rest.starts_with(place) || rest.substr(place.size(), 1) != "-") return std::nullopt;
  rest.remove_prefix(place.size() + 1);
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !all_digits(rest.substr(0, dash)) || !all_digits(rest.substr(dash + 1)))
    return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc() || end != rest.data() + dash || pid <= 0) return std::nullopt;
  return pid;
}

bool process_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// A save killed part way (SIGKILL, the file-size limit) leaves its
// temporary file. The next save of the same target removes those that
// carry this program's mark and this place, whose writer no longer runs.
// Every other file stays: a running writer's, one written where its
// process id means nothing here (another machine on a shared folder,
// another pid namespace), another user's, and any name a person gave. A
// reused process id only keeps a leftover longer.
void remove_abandoned_temporaries(const fs::path& target, std::string_view place) {
  const std::string prefix = temporary_prefix(target);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::optional<pid_t> pid = writer_here(std::string_view(name).substr(prefix.size()), place);
    struct stat info{};
    if (pid && ::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        process_gone(*pid)) {
      std::error_code removed;
      fs::remove(it->path(), removed);
    }
  }
}

// The reason errno holds now.
std::error_code last_error() { return {errno, std::generic_category()}; }

class TargetChangedCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "kobu.save"; }
  std::string message(int) const override { return "the file changed while it was being saved"; }
};

std::function<void(const fs::path&)>& before_replace_hook() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}

}  // namespace

std::error_code target_changed_error() {
  static const TargetChangedCategory category;
  return {1, category};
}

void set_before_replace_hook(std::function<void(const fs::path&)> hook) { before_replace_hook() = std::move(hook); }

bool AtomicFileWriter::may_replace(const StillAsChecked& still_as_checked) {
  if (before_replace_hook()) before_replace_hook()(target_);
  if (!still_as_checked || still_as_checked()) return true;
  fail(target_changed_error());
  return false;
}

AtomicFileWriter::AtomicFileWriter(const fs::path& target, const fs::path& like) : target_(file_named_by(target)) {
  if (target_.empty()) {
    fail(std::make_error_code(std::errc::too_many_symbolic_link_levels));
    return;
  }
  const std::string place = process_place();
  remove_abandoned_temporaries(target_, place);
  // A name already taken (a leftover of a live writer, or of an earlier
  // process with our id) is skipped: never written over, never removed.
  for (int attempt = 0; attempt < kNameAttempts && file_ == nullptr; ++attempt) {
    temporary_ = temporary_beside(target_, place);
    file_ = std::fopen(temporary_.c_str(), "w+bx");
    if (file_ == nullptr && errno != EEXIST) break;
  }
  if (file_ == nullptr) {
    fail(last_error());
    temporary_.clear();
  }
  // Readable too: a file of several names takes its bytes from it.
  // Before any byte is written: the temporary file is the target to be.
  if (file_ != nullptr && (like.empty() || !take_access_of(like))) take_access_of(target_);
}

bool AtomicFileWriter::take_access_of(const fs::path& source) {
  struct stat info{};
  if (::stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const int fd = ::fileno(file_);
  // The owner first, as a change of owner clears the set-id bits.
  if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
    // Most processes may give a file only a group they belong to: the
    // owner stays the writer, and so does the group for another's.
    const int group_only = ::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
    static_cast<void>(group_only);
  }
  // A file more open than the one it replaces is no save.
  if (::fchmod(fd, info.st_mode & 07777) != 0) fail(last_error());
  return true;
}

void AtomicFileWriter::fail(std::error_code reason) {
  if (!failed_ || !error_) error_ = reason;
  failed_ = true;
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) discard();
}

bool AtomicFileWriter::write(std::string_view bytes) {
  if (!ok()) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(last_error());
  return !failed_;
}

bool AtomicFileWriter::commit(const StillAsChecked& still_as_checked) {
  if (!ok() || committed_) return false;
  // A full disk often shows only when the buffer goes out.
  const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  if (!flushed) fail(last_error());
  if (flushed && !may_replace(still_as_checked)) {
    discard();
    return false;
  }
  if (flushed && has_other_names(target_)) {
    committed_ = write_in_place(::fileno(file_));
    discard();
    return committed_;
  }
  const std::optional<FileState> state = flushed ? file_state(::fileno(file_)) : std::nullopt;
  const bool closed = std::fclose(file_) == 0;
  if (!closed) fail(last_error());
  file_ = nullptr;
  if (!flushed || !closed) {
    discard();
    return false;
  }
  std::error_code ec;
  fs::rename(temporary_, target_, ec);
  if (ec) {
    fail(ec);
    discard();
    return false;
  }
  // A rename keeps the file's identity, size and time, but sets its change
  // time: taken again, unless another file took the name meanwhile.
  const std::optional<FileState> renamed = file_state(target_);
  written_ = renamed && state && renamed->id == state->id ? renamed : state;
  temporary_.clear();
  committed_ = true;
  return true;
}

bool AtomicFileWriter::write_in_place(int from) {
  const int to = ::open(target_.c_str(), O_RDWR | O_CLOEXEC);
  if (to < 0) {
    fail(last_error());
    return false;
  }
  const std::string place = process_place();
  fs::path old_text;
  int old = -1;
  for (int attempt = 0; attempt < kNameAttempts && old < 0; ++attempt) {
    old_text = temporary_beside(target_, place, kOldMark);
    old = ::open(old_text.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (old < 0 && errno != EEXIST) break;
  }
  bool written = false;
  bool old_text_back = false;
  if (old < 0 || !copy_whole(to, old)) {
    fail(last_error());
  } else if (copy_whole(from, to)) {
    written = true;
  } else {
    fail(last_error());
    old_text_back = copy_whole(old, to);
  }
  if (written) written_ = file_state(to);
  ::close(to);
  if (old >= 0) {
    ::close(old);
    if (written || old_text_back) ::unlink(old_text.c_str());
  }
  return written;
}

void AtomicFileWriter::discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  if (!temporary_.empty()) fs::remove(temporary_, ec);
  temporary_.clear();
}

bool write_file_atomic(const fs::path& target, std::string_view bytes, const fs::path& like, std::error_code* why,
                       FileState* written, const StillAsChecked& still_as_checked) {
  AtomicFileWriter writer(target, like);
  if (writer.write(bytes) && writer.commit(still_as_checked)) {
    if (written != nullptr && writer.written()) *written = *writer.written();
    return true;
  }
  if (why != nullptr) *why = writer.error();
  return false;
}

}  // namespace platform
