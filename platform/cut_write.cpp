#include "platform/cut_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/cut_write_record.h"
#include "platform/folder_sync.h"
#include "platform/process_place.h"
#include "platform/temporary_names.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyChunk = std::size_t{1} << 16;
constexpr std::size_t kCompareChunk = std::size_t{1} << 20;
constexpr int kNameAttempts = 64;

std::function<void(CutWriteStep, std::uint64_t)>& step_hook() {
  static std::function<void(CutWriteStep, std::uint64_t)> hook;
  return hook;
}

void at_step(CutWriteStep step, std::uint64_t at) {
  if (step_hook()) step_hook()(step, at);
}

std::error_code last_error() { return {errno, std::generic_category()}; }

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

void remove_copies(const fs::path& old_text, const fs::path& new_text) {
  ::unlink(old_text.c_str());
  ::unlink(new_text.c_str());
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
UniqueFd open_copy(const fs::path& path, std::uint64_t size) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  struct stat info{};
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) != size)
    return UniqueFd();
  return fd;
}

// The repair itself, under the record's lock.
CutWriteOutcome finish(const fs::path& host, const struct stat& id, const CutWriteRecord& record,
                       const LockedCutWriteRecord& lock) {
  CutWriteOutcome outcome{CutWriteRepair::kFailed, false, record.file, record.old_text, record.new_text, {}};
  // A file this user may not write is still compared: it may need nothing.
  UniqueFd file(::open(host.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
  const std::error_code unwritable = file ? std::error_code() : last_error();
  if (!file) file = UniqueFd(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info{};
  if (!file || ::fstat(file.get(), &info) != 0) {
    outcome.why = last_error();
    return outcome;
  }
  // Another file took the name since it was looked at: its own look comes.
  if (info.st_dev != id.st_dev || info.st_ino != id.st_ino || !S_ISREG(info.st_mode)) return {};
  const UniqueFd old_text = open_copy(record.old_text, record.old_size);
  const UniqueFd new_text = open_copy(record.new_text, record.new_size);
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
    lock.remove();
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
      lock.remove();
      ::unlink(record.old_text.c_str());
      return outcome;
    }
    outcome.repair = CutWriteRepair::kFinished;
    lock.remove();
    remove_copies(record.old_text, record.new_text);
    return outcome;
  }
  lock.remove();
  outcome.repair = CutWriteRepair::kLeft;
  return outcome;
}

}  // namespace

void set_cut_write_step_hook(std::function<void(CutWriteStep, std::uint64_t)> hook) { step_hook() = std::move(hook); }

CutWriteOutcome repair_cut_write(const fs::path& host) {
  struct stat id{};
  if (::stat(host.c_str(), &id) != 0 || !S_ISREG(id.st_mode)) return {};
  bool busy = false;
  const std::optional<FoundCutWriteRecord> found = find_cut_write_record(id, busy);
  if (busy) return {CutWriteRepair::kBusy, false, host, {}, {}, {}};
  if (!found) return {};
  // A record this program cannot read names nothing it could repair.
  if (!found->record) {
    found->lock.remove();
    return {};
  }
  return finish(host, id, *found->record, found->lock);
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
UniqueFd open_part(const fs::path& target, std::string_view place, fs::path& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = temporary_beside(target, place, kSaveMark);
    UniqueFd fd(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd || errno != EEXIST) return fd;
  }
  return UniqueFd();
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
  const UniqueFd to(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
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
  const UniqueFd old = open_part(target, place, old_part);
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
  const CutWriteRecord record{whole_path(target), whole_path(old_text), whole_path(new_text),
                      static_cast<std::uint64_t>(old_info.st_size), static_cast<std::uint64_t>(from.st_size)};
  const std::optional<LockedCutWriteRecord> held =
      old_text.empty() || new_text.empty() ? std::nullopt : put_cut_write_record(id, record, why);
  if (!held) {
    if (!why) why = std::make_error_code(std::errc::file_exists);
    ::unlink(old_part.c_str());
    return false;
  }
  at_step(CutWriteStep::kRecorded, 0);
  const auto undo = [&] {
    held->remove();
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
  held->remove();
  at_step(CutWriteStep::kRecordRemoved, 0);
  remove_copies(old_text, new_text);
  return true;
}

}  // namespace platform
