#include "platform/cut_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/cut_write_copies.h"
#include "platform/cut_write_record.h"
#include "platform/folder_sync.h"
#include "platform/lasting_file_key.h"
#include "platform/text_digest.h"
#include "platform/temporary_names.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyChunk = std::size_t{1} << 16;
constexpr std::size_t kCompareChunk = std::size_t{1} << 20;

std::function<void(CutWriteStep, std::uint64_t)>& step_hook() {
  static std::function<void(CutWriteStep, std::uint64_t)> hook;
  return hook;
}

void at_step(CutWriteStep step, std::uint64_t at) {
  if (step_hook()) step_hook()(step, at);
}

std::error_code last_error() { return {errno, std::generic_category()}; }

class UnreadableRecordCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "kobu.cut-writes.record"; }
  // The user reads it in the box of a failed save, UTF-8 as the system's
  // own reasons: "書き出しの記録が読めません。"
  std::string message(int) const override {
    return "\xe6\x9b\xb8\xe3\x81\x8d\xe5\x87\xba\xe3\x81\x97\xe3\x81\xae\xe8\xa8\x98\xe9\x8c\xb2\xe3\x81\x8c"
           "\xe8\xaa\xad\xe3\x82\x81\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x80\x82";
  }
};

// Copies from the start inside the kernel, the bytes never brought into
// this process, while the file systems take such a copy: `at` is left
// where it stopped (the end, or where it was refused, for the caller to
// go on from) and `told` at the offset the step was last told of; false
// with errno set on a failure.
bool copy_in_kernel(int from, int to, std::optional<CutWriteStep> step, off_t& at, off_t& told) {
  struct stat source{};
  if (::fstat(from, &source) != 0) return false;
  for (;;) {
    if (step && at < source.st_size && told != at) at_step(*step, static_cast<std::uint64_t>(told = at));
    off_t in = at, out = at;
    const ssize_t got = ::copy_file_range(from, &in, to, &out, kCopyChunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) return true;
    if (got < 0) return false;
    if (got == 0) return true;
    at += got;
  }
}

// Makes one open file's bytes the same as another's, from the start (not
// synced), adding them to `digest` where given as they go by; false with
// errno set on any failure. Without a digest the kernel copies them.
bool copy_whole(int from, int to, std::optional<CutWriteStep> step, TextDigester* digest = nullptr) {
  off_t at = 0, told = -1;
  if (digest == nullptr && !copy_in_kernel(from, to, step, at, told)) return false;
  std::vector<char> buffer(kCopyChunk);
  for (;;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    if (digest != nullptr) digest->add({buffer.data(), static_cast<std::size_t>(got)});
    if (step && told != at) at_step(*step, static_cast<std::uint64_t>(at));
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
  const std::optional<TextDigest> digest = text_digest_of_file(file, digest_algorithm(record.form));
  if (!digest) return false;
  like.old_text = size == record.old_size && digest == record.old_hash;
  like.new_text = size == record.new_size && digest == record.new_hash;
  return true;
}

// Where a record stands to the file looked at.
enum class Standing {
  kOwn,      // its path names this very file now
  kByBytes,  // its path names no file now, or a file of another key
  kTwin,     // its path names another file of the very same key
};

bool same_key(const LastingFileKey& a, const LastingFileKey& b) {
  return a.file_system == b.file_system && a.inode == b.inode && same_file_born(a, b);
}

Standing standing_of(const CutWriteRecord& record, const struct stat& file, const LastingFileKey& key) {
  struct stat at{};
  if (::stat(record.file.c_str(), &at) != 0 || !S_ISREG(at.st_mode)) return Standing::kByBytes;
  if (at.st_dev == file.st_dev && at.st_ino == file.st_ino) return Standing::kOwn;
  const UniqueFd other(::open(record.file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  const std::optional<LastingFileKey> other_key = other ? lasting_file_key(other.get()) : std::nullopt;
  return other_key && same_key(*other_key, key) ? Standing::kTwin : Standing::kByBytes;
}

// A record's copies, where they are proven, and the names the record
// gives them.
struct Copies {
  std::optional<ProvenCopy> old_text, new_text;
  fs::path old_path, new_path;
  // Copies of the records folder go with their record, proven or not;
  // beside the file, only the ones proven.
  bool in_records = false;
};

std::optional<ProvenCopy> copy_beside(const fs::path& recorded, const fs::path& host, const CutWriteRecord& record,
                                      std::string_view mark, std::uint64_t size,
                                      const std::optional<TextDigest>& digest) {
  // Looked for where it was written, and beside the name looked at, as the
  // folder may have moved since.
  for (const fs::path& place : {recorded, host.parent_path() / recorded.filename()}) {
    const bool beside_a_name = place.parent_path() == record.file.parent_path() || place.parent_path() == host.parent_path();
    if (!beside_a_name || !is_copy_beside(place, record.file, mark)) continue;
    if (auto copy = prove_copy(place, size, digest, digest_algorithm(record.form))) return copy;
  }
  return std::nullopt;
}

Copies find_copies(const FoundCutWriteRecord& found, const fs::path& host) {
  const CutWriteRecord& record = found.record;
  Copies copies;
  if (copies_in_records(record.form)) {
    copies.in_records = true;
    copies.old_path = found.lock.old_copy();
    copies.new_path = found.lock.new_copy();
    const DigestAlgorithm algorithm = digest_algorithm(record.form);
    copies.old_text = prove_copy(copies.old_path, record.old_size, record.old_hash, algorithm);
    copies.new_text = prove_copy(copies.new_path, record.new_size, record.new_hash, algorithm);
    return copies;
  }
  copies.old_text = copy_beside(record.old_text, host, record, kOldTextMark, record.old_size, record.old_hash);
  copies.new_text = copy_beside(record.new_text, host, record, kNewTextMark, record.new_size, record.new_hash);
  copies.old_path = copies.old_text ? copies.old_text->path : record.old_text;
  copies.new_path = copies.new_text ? copies.new_text->path : record.new_text;
  return copies;
}

const fs::path& removable(const Copies& copies, const std::optional<ProvenCopy>& copy, const fs::path& path) {
  static const fs::path none;
  return copies.in_records || copy ? path : none;
}

// The repair itself, under the record's lock.
CutWriteOutcome finish(const fs::path& host, const struct stat& id, const FoundCutWriteRecord& found,
                       Standing standing, CutWriteLook look) {
  const CutWriteRecord& record = found.record;
  CutWriteOutcome outcome{CutWriteRepair::kFailed, false, record.file, {}, {}, false, false, {}, found.lock.path(), 0};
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
  const Copies copies = find_copies(found, host);
  at_step(CutWriteStep::kCopiesProven, 0);
  outcome.old_text = copies.old_path;
  outcome.new_text = copies.new_path;
  outcome.old_text_found = copies.old_text.has_value();
  outcome.new_text_found = copies.new_text.has_value();
  const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
  const int old_bytes = copies.old_text ? copies.old_text->bytes.get() : -1;
  const int new_bytes = copies.new_text ? copies.new_text->bytes.get() : -1;
  auto like = compare(file.get(), size, old_bytes, record.old_size, new_bytes, record.new_size);
  if (!like || !likeness_by_digest(file.get(), size, record, *like)) {
    outcome.why = last_error();
    return outcome;
  }
  outcome.touched = !like->old_text;
  if (standing == Standing::kTwin) {
    // Another file's write: never written from here, and its record stays
    // for that file's own look.
    if (like->old_text || like->new_text || !like->mixed) return {};
    outcome.repair = CutWriteRepair::kMixedCopy;
    outcome.copies_size = record.old_size + record.new_size;
    return outcome;
  }
  const fs::path& old_copy = removable(copies, copies.old_text, copies.old_path);
  const fs::path& new_copy = removable(copies, copies.new_text, copies.new_path);
  // Told or not, a record goes only once the file is proven whole.
  const auto close = [&](CutWriteRepair repair, bool with_new_copy) {
    outcome.repair = repair;
    static const fs::path none;
    remove_copies({&old_copy, with_new_copy ? &new_copy : &none});
    found.lock.remove();
    return outcome;
  };
  if (like->new_text) return close(CutWriteRepair::kFinished, true);
  if (!copies.new_text && like->old_text) return close(CutWriteRepair::kKeptOld, true);
  if (copies.new_text && (like->old_text || like->mixed)) {
    if (unwritable) {
      outcome.why = unwritable;
      return outcome;
    }
    if (copy_whole(new_bytes, file.get(), CutWriteStep::kOverwrite) && sync_written(file.get()))
      return close(CutWriteRepair::kFinished, true);
    outcome.why = last_error();
    // The new text does not fit (a full disk): the old one does, and no
    // name is left reading a mixed text; the new text stays beside it.
    if (old_bytes < 0 || !copy_whole(old_bytes, file.get(), {}) || ::fsync(file.get()) != 0) return outcome;
    return close(CutWriteRepair::kUndone, false);
  }
  // A record whose path names no longer this file is its only where its
  // bytes prove it; otherwise another file's, which stays.
  if (standing == Standing::kByBytes) return {};
  // Nothing is written from what cannot be proven; the copies stay, and
  // the record stays for a look that says so.
  outcome.repair = copies.new_text && copies.old_text ? CutWriteRepair::kLeft : CutWriteRepair::kUnproven;
  if (look == CutWriteLook::kTellsUser) found.lock.remove();
  return outcome;
}

// The file's records, tried in turn until one applies or is told of.
CutWriteOutcome repair_open_file(const fs::path& host, int fd, CutWriteLook look) {
  struct stat id{};
  const std::optional<LastingFileKey> key = lasting_file_key(fd);
  if (!key || ::fstat(fd, &id) != 0 || !S_ISREG(id.st_mode)) return {};
  const RecordsOfFile found = find_cut_write_records(*key);
  if (found.busy) return {CutWriteRepair::kBusy, false, host, {}, {}, false, false, {}, {}, 0};
  if (!found.unreadable.empty())
    return {CutWriteRepair::kUnreadable, false, host, {}, {}, false, false, unreadable_record_error(),
            found.unreadable, 0};
  const fs::path whole = whole_path(host);
  for (const FoundCutWriteRecord& record : found.records) {
    CutWriteOutcome outcome = finish(whole, id, record, standing_of(record.record, id, *key), look);
    if (outcome.repair != CutWriteRepair::kNone) return outcome;
  }
  return {};
}

// Where a look leaves the file's write to another look, a save waits.
bool refuses_save(CutWriteRepair repair) {
  return repair != CutWriteRepair::kNone && repair != CutWriteRepair::kFinished &&
         repair != CutWriteRepair::kKeptOld && repair != CutWriteRepair::kUndone &&
         repair != CutWriteRepair::kMixedCopy;
}

// Gives a whole file in the records folder its final name.
bool rename_whole(const fs::path& from, const fs::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// The new text in the records folder, and its digest: taken as it is
// copied there where the writer wrote it elsewhere; the descriptor of the
// text there.
int new_text_in_records(const fs::path& text, int text_fd, std::optional<TextDigest>& digest, fs::path& made,
                        UniqueFd& held, std::error_code& why) {
  if (text.parent_path() == cut_write_records_folder()) {
    if (!digest) digest = text_digest_of_file(text_fd, kTextDigestAlgorithm);
    if (!digest) why = last_error();
    return digest ? text_fd : -1;
  }
  held = open_records_temporary(made, why);
  if (!held) return -1;
  TextDigester digester;
  if (copy_whole(text_fd, held.get(), {}, &digester) && ::fsync(held.get()) == 0) {
    digest = digester.finish();
    return held.get();
  }
  why = records_folder_error(errno);
  ::unlink(made.c_str());
  made.clear();
  return -1;
}

}  // namespace

std::error_code unreadable_record_error() {
  static const UnreadableRecordCategory category;
  return {1, category};
}

void set_cut_write_step_hook(std::function<void(CutWriteStep, std::uint64_t)> hook) { step_hook() = std::move(hook); }

CutWriteOutcome repair_cut_write(const fs::path& host, CutWriteLook look) {
  struct stat info{};
  if (::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  const UniqueFd file(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  return file ? repair_open_file(host, file.get(), look) : CutWriteOutcome{};
}

bool write_over_in_place(const fs::path& target, const fs::path& text, int text_fd,
                         std::optional<TextDigest> text_digest, const std::optional<KnownText>& old_text,
                         const std::function<bool()>& may_replace, std::error_code& why,
                         std::optional<FileState>& written) {
  // An earlier write cut short is finished first, so that the old text
  // copied below is a whole text; one left for the user's look keeps its
  // record, which refuses this write.
  const CutWriteOutcome earlier = repair_cut_write(target, CutWriteLook::kQuiet);
  if (refuses_save(earlier.repair)) {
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
  fs::path new_part;
  UniqueFd new_held;
  const int new_fd = new_text_in_records(text, text_fd, text_digest, new_part, new_held, why);
  if (new_fd < 0) return false;
  if (new_part.empty()) new_part = text;
  // Only a copy this write made in the records folder is removed here.
  const fs::path made_new = new_held ? new_part : fs::path();
  // The old text's digest is the one known for the file in this very
  // state, or else taken from the bytes as they go to its copy. A copy
  // that differs from it (a change no stamp showed) is never proven, and
  // nothing is written from it.
  std::optional<TextDigest> old_digest;
  if (old_text && file_state(to.get()) == old_text->state) old_digest = old_text->digest;
  fs::path old_part;
  TextDigester old_digester;
  const UniqueFd old = open_records_temporary(old_part, why);
  const bool copied = old && copy_whole(to.get(), old.get(), CutWriteStep::kOldCopy, old_digest ? nullptr : &old_digester);
  struct stat old_info{};
  const bool synced = copied && ::fsync(old.get()) == 0 && ::fstat(old.get(), &old_info) == 0;
  if (!synced) {
    // A copy that does not fit is the records folder's failure.
    if (old) why = records_folder_error(errno);
    if (old) ::unlink(old_part.c_str());
    if (!made_new.empty()) ::unlink(made_new.c_str());
    return false;
  }
  CutWriteRecord record;
  record.key = *key;
  record.file = whole_path(target);
  record.old_size = static_cast<std::uint64_t>(old_info.st_size);
  record.new_size = static_cast<std::uint64_t>(from.st_size);
  record.old_hash = old_digest ? *old_digest : old_digester.finish();
  record.new_hash = text_digest;
  const auto is_files = [&](const CutWriteRecord& there) { return standing_of(there, id, *key) == Standing::kOwn; };
  const std::optional<LockedCutWriteRecord> held = put_cut_write_record(*key, record, is_files, why);
  if (!held) {
    ::unlink(old_part.c_str());
    if (!made_new.empty()) ::unlink(made_new.c_str());
    return false;
  }
  at_step(CutWriteStep::kRecorded, 0);
  const fs::path old_copy = held->old_copy(), new_copy = held->new_copy();
  bool old_named = false, new_named = false;
  const auto undo = [&] {
    static const fs::path none;
    remove_copies({old_named ? &old_copy : &none, new_named ? &new_copy : &none, &old_part, &made_new});
    held->remove();
  };
  if (!(old_named = rename_whole(old_part, old_copy)) || !(new_named = rename_whole(new_part, new_copy)) ||
      !sync_folder(old_copy.parent_path())) {
    why = records_folder_error(errno);
    undo();
    return false;
  }
  at_step(CutWriteStep::kCopiesWhole, 0);
  if (!may_replace()) {
    undo();
    return false;
  }
  if (!copy_whole(new_fd, to.get(), CutWriteStep::kOverwrite) || !sync_written(to.get())) {
    why = last_error();
    // Where even the old text cannot be put back, the record stays, for
    // the next look to finish from the new text.
    if (copy_whole(old.get(), to.get(), {}) && ::fsync(to.get()) == 0) undo();
    return false;
  }
  written = file_state(to.get());
  remove_copies({&old_copy, &new_copy});
  held->remove();
  at_step(CutWriteStep::kRecordRemoved, 0);
  return true;
}

}  // namespace platform
