#include "platform/cut_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <cerrno>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/cut_write_copies.h"
#include "platform/cut_write_record.h"
#include "platform/folder_sync.h"
#include "platform/lasting_file_key.h"
#include "platform/process_place.h"
#include "platform/sha256.h"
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

// Makes one open file's bytes the same as another's, from the start (not
// synced); false with errno set on any failure.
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
  return ::ftruncate(to, at) == 0;
}

// The file written over is synced before anything that names its texts
// goes: a power cut must find either the record or the new text on disk.
bool sync_written(int file) {
  if (::fsync(file) != 0) return false;
  at_step(CutWriteStep::kFileSynced, 0);
  return true;
}

fs::path whole_path(const fs::path& path) {
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec);
  return ec ? path : whole;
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

// The copies go and their folders are synced before the record goes, so
// that no copy stands without its record.
void remove_copies(std::initializer_list<const fs::path*> copies) {
  std::vector<fs::path> folders;
  for (const fs::path* copy : copies) {
    if (copy->empty()) continue;
    ::unlink(copy->c_str());
    if (std::find(folders.begin(), folders.end(), copy->parent_path()) == folders.end())
      folders.push_back(copy->parent_path());
  }
  for (const fs::path& folder : folders) sync_folder(folder);
  at_step(CutWriteStep::kCopiesRemoved, 0);
}

// What a file's bytes are against the two texts of its cut write.
struct Likeness {
  bool old_text = false;
  bool new_text = false;
  bool mixed = false;  // each byte the old text's or the new one's there
};

// Compared with the copies proven (-1 for one that is not).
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

// A file that no proven copy could be compared with is still either text
// where its digest is the record's.
bool likeness_by_digest(int file, std::uint64_t size, const CutWriteRecord& record, Likeness& like) {
  if (like.old_text || like.new_text || !record.old_hash ||
      (size != record.old_size && size != record.new_size))
    return true;
  const std::optional<Sha256Digest> digest = sha256_of_file(file);
  if (!digest) return false;
  like.old_text = size == record.old_size && digest == record.old_hash;
  like.new_text = size == record.new_size && digest == record.new_hash;
  return true;
}

const fs::path& path_of(const std::optional<OwnCopy>& copy) {
  static const fs::path none;
  return copy ? copy->path : none;
}

// The repair itself, under the record's lock.
CutWriteOutcome finish(const fs::path& host, const struct stat& id, const CutWriteRecord& record,
                       const LockedCutWriteRecord& lock, bool by_bytes_only, CutWriteLook look) {
  CutWriteOutcome outcome{CutWriteRepair::kFailed, false, record.file, record.old_text, record.new_text, false, false, {}};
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
  const std::optional<OwnCopy> old_text = find_own_copy(record.old_text, host, record.old_size, record.old_hash);
  const std::optional<OwnCopy> new_text = find_own_copy(record.new_text, host, record.new_size, record.new_hash);
  outcome.old_text_found = old_text.has_value();
  outcome.new_text_found = new_text.has_value();
  if (old_text) outcome.old_text = old_text->path;
  if (new_text) outcome.new_text = new_text->path;
  const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
  auto like = compare(file.get(), size, old_text ? old_text->fd.get() : -1, record.old_size,
                      new_text ? new_text->fd.get() : -1, record.new_size);
  if (!like || !likeness_by_digest(file.get(), size, record, *like)) {
    outcome.why = last_error();
    return outcome;
  }
  outcome.touched = !like->old_text;
  // Told or not, a record goes only once the file is proven whole.
  const auto close = [&](CutWriteRepair repair, std::initializer_list<const fs::path*> copies) {
    outcome.repair = repair;
    remove_copies(copies);
    lock.remove();
    return outcome;
  };
  if (like->new_text) return close(CutWriteRepair::kFinished, {&path_of(old_text), &path_of(new_text)});
  if (!new_text && like->old_text) return close(CutWriteRepair::kKeptOld, {&path_of(old_text)});
  if (new_text && (like->old_text || like->mixed)) {
    if (unwritable) {
      outcome.why = unwritable;
      return outcome;
    }
    if (copy_whole(new_text->fd.get(), file.get(), CutWriteStep::kOverwrite) && sync_written(file.get()))
      return close(CutWriteRepair::kFinished, {&path_of(old_text), &new_text->path});
    outcome.why = last_error();
    // The new text does not fit (a full disk): the old one does, and no
    // name is left reading a mixed text; the new text stays beside it.
    if (!old_text || !copy_whole(old_text->fd.get(), file.get(), {}) || ::fsync(file.get()) != 0) return outcome;
    return close(CutWriteRepair::kUndone, {&old_text->path});
  }
  // Nothing is written from what cannot be proven; the copies stay, and
  // the record stays for a look that says so. A record the bytes alone
  // were to prove is another file's.
  if (by_bytes_only) return {};
  outcome.repair = new_text && old_text ? CutWriteRepair::kLeft : CutWriteRepair::kUnproven;
  if (look == CutWriteLook::kTellsUser) lock.remove();
  return outcome;
}

}  // namespace

void set_cut_write_step_hook(std::function<void(CutWriteStep, std::uint64_t)> hook) { step_hook() = std::move(hook); }

CutWriteOutcome repair_cut_write(const fs::path& host, CutWriteLook look) {
  struct stat id{};
  if (::stat(host.c_str(), &id) != 0 || !S_ISREG(id.st_mode)) return {};
  const UniqueFd file(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  const std::optional<LastingFileKey> key = file ? lasting_file_key(file.get()) : std::nullopt;
  if (!key) return {};
  bool busy = false;
  const std::optional<FoundCutWriteRecord> found = find_cut_write_record(*key, whole_path(host), busy);
  if (busy) return {CutWriteRepair::kBusy, false, host, {}, {}, false, false, {}};
  if (!found) return {};
  // A record this program cannot read names nothing it could repair.
  if (!found->record) {
    found->lock.remove();
    return {};
  }
  return finish(host, id, *found->record, found->lock, found->proven_by_bytes_only, look);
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
  // copied below is a whole text; one left for the user's look keeps its
  // record, which refuses this write as busy.
  const CutWriteOutcome earlier = repair_cut_write(target, CutWriteLook::kQuiet);
  if (earlier.repair == CutWriteRepair::kBusy || earlier.repair == CutWriteRepair::kFailed) {
    why = earlier.why ? earlier.why : std::make_error_code(std::errc::device_or_resource_busy);
    return false;
  }
  const UniqueFd to(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
  struct stat id{};
  if (!to || ::fstat(to.get(), &id) != 0) {
    why = last_error();
    return false;
  }
  if (!S_ISREG(id.st_mode)) {
    why = not_plain_file_error();
    return false;
  }
  const std::optional<LastingFileKey> key = lasting_file_key(to.get());
  struct stat from{};
  if (!key || ::fstat(text_fd, &from) != 0) {
    why = last_error();
    return false;
  }
  // The digests are taken beside the copy of the old text and its sync,
  // which wait for the disk.
  auto new_digest = std::async(std::launch::async, [text_fd] { return sha256_of_file(text_fd); });
  const std::string place = process_place();
  fs::path old_part;
  const UniqueFd old = open_part(target, place, old_part);
  const bool copied = old && copy_whole(to.get(), old.get(), CutWriteStep::kOldCopy);
  int error = errno;
  auto old_digest = std::async(std::launch::async, [fd = old.get(), copied] {
    return copied ? sha256_of_file(fd) : std::nullopt;
  });
  struct stat old_info{};
  const bool synced = copied && ::fsync(old.get()) == 0 && ::fstat(old.get(), &old_info) == 0;
  if (copied && !synced) error = errno;
  const std::optional<Sha256Digest> old_hash = old_digest.get(), new_hash = new_digest.get();
  if (!synced || !old_hash || !new_hash) {
    why = {synced ? EIO : error, std::generic_category()};
    if (old) ::unlink(old_part.c_str());
    return false;
  }
  // The record comes before the copies take their final names: a copy of
  // such a name is whole, and is never without the record naming it.
  const fs::path old_text = free_name(target, place, kOldTextMark);
  const fs::path new_text = free_name(target, place, kNewTextMark);
  const CutWriteRecord record{*key,
                              whole_path(target),
                              whole_path(old_text),
                              whole_path(new_text),
                              static_cast<std::uint64_t>(old_info.st_size),
                              static_cast<std::uint64_t>(from.st_size),
                              old_hash,
                              new_hash};
  const std::optional<LockedCutWriteRecord> held =
      old_text.empty() || new_text.empty() ? std::nullopt : put_cut_write_record(*key, record, why);
  if (!held) {
    if (!why) why = std::make_error_code(std::errc::file_exists);
    ::unlink(old_part.c_str());
    return false;
  }
  at_step(CutWriteStep::kRecorded, 0);
  const auto undo = [&] {
    remove_copies({&old_text, &new_text, &old_part});
    held->remove();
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
  if (!copy_whole(text_fd, to.get(), CutWriteStep::kOverwrite) || !sync_written(to.get())) {
    why = last_error();
    // Where even the old text cannot be put back, the record stays, for
    // the next look to finish from the new text.
    if (copy_whole(old.get(), to.get(), {}) && ::fsync(to.get()) == 0) undo();
    return false;
  }
  written = file_state(to.get());
  remove_copies({&old_text, &new_text});
  held->remove();
  at_step(CutWriteStep::kRecordRemoved, 0);
  return true;
}

}  // namespace platform
