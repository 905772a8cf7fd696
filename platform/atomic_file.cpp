#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "platform/cut_write.h"
#include "platform/cut_write_record.h"
#include "platform/file_size_signal.h"
#include "platform/process_place.h"
#include "platform/temporary_names.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 64;
// Links followed to the file a target names, as the system's own bound.
constexpr int kLinkHops = 40;

// What a path names, or its own entry (a link itself) for a writer that
// replaces it.
bool status_of(const fs::path& path, bool own_entry, struct stat& info) {
  return (own_entry ? ::lstat(path.c_str(), &info) : ::stat(path.c_str(), &info)) == 0;
}

// A pipe would block the writer, a device take the text; a socket, or
// anything else but a file, a folder or a link to be replaced, is no
// place for a save either.
bool is_other_than_file(const fs::path& target, bool own_entry) {
  struct stat info{};
  return status_of(target, own_entry, info) && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode) &&
         !S_ISLNK(info.st_mode);
}

bool is_link(const fs::path& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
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

std::function<void(const fs::path&)>& folder_listing_hook() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}

// Names of the folder that carry the temporary mark.
std::vector<std::string> list_marked_names(const fs::path& folder) {
  if (folder_listing_hook()) folder_listing_hook()(folder);
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.find(kSaveMark) != std::string::npos) names.push_back(std::move(name));
  }
  return names;
}

thread_local WriteBatch* current_batch = nullptr;

// A save killed part way (SIGKILL, the file-size limit) leaves its
// temporary file. The next save of the same target removes those that
// carry this program's mark and this place, whose writer no longer runs.
// Every other file stays: a running writer's, one written where its
// process id means nothing here (another machine on a shared folder,
// another pid namespace), another user's, and any name a person gave. A
// reused process id only keeps a leftover longer.
void remove_abandoned_temporaries(const fs::path& target, std::string_view place) {
  const std::string prefix = temporary_prefix(target, kSaveMark);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::vector<std::string> own_listing;
  const std::vector<std::string>& listed = current_batch != nullptr ? current_batch->marked_names(folder)
                                                                    : (own_listing = list_marked_names(folder));
  for (const std::string& name : listed) {
    if (!name.starts_with(prefix)) continue;
    const fs::path path = folder / name;
    const std::optional<pid_t> pid = writer_here(std::string_view(name).substr(prefix.size()), place);
    struct stat info{};
    if (pid && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        writer_gone(*pid)) {
      std::error_code removed;
      fs::remove(path, removed);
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

class NotPlainFileCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "kobu.save.target"; }
  // The user reads it in the box of a failed save, UTF-8 as the system's
  // own reasons: "通常のファイルではありません（パイプ、デバイスなど）。そのままにしました。"
  std::string message(int) const override {
    return
        "\xe9\x80\x9a\xe5\xb8\xb8\xe3\x81\xae\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x81\xa7"
        "\xe3\x81\xaf\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xef\xbc\x88\xe3\x83\x91"
        "\xe3\x82\xa4\xe3\x83\x97\xe3\x80\x81\xe3\x83\x87\xe3\x83\x90\xe3\x82\xa4\xe3\x82\xb9\xe3\x81\xaa"
        "\xe3\x81\xa9\xef\xbc\x89\xe3\x80\x82\xe3\x81\x9d\xe3\x81\xae\xe3\x81\xbe\xe3\x81\xbe\xe3\x81\xab"
        "\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f\xe3\x80\x82";
  }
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

std::error_code not_plain_file_error() {
  static const NotPlainFileCategory category;
  return {1, category};
}

WriteBatch::WriteBatch() : outer_(current_batch) {
  if (outer_ == nullptr) current_batch = this;
}

WriteBatch::~WriteBatch() {
  if (current_batch == this) current_batch = outer_;
}

const std::vector<std::string>& WriteBatch::marked_names(const fs::path& folder) {
  const auto [at, fresh] = folders_.try_emplace(folder);
  if (fresh) at->second = list_marked_names(folder);
  return at->second;
}

void set_before_replace_hook(std::function<void(const fs::path&)> hook) { before_replace_hook() = std::move(hook); }

void set_folder_listing_hook(std::function<void(const fs::path&)> hook) { folder_listing_hook() = std::move(hook); }

bool AtomicFileWriter::may_replace(const StillAsChecked& still_as_checked) {
  if (before_replace_hook()) before_replace_hook()(target_);
  if (!still_as_checked || still_as_checked()) return true;
  fail(target_changed_error());
  return false;
}

AtomicFileWriter::AtomicFileWriter(const fs::path& target, const fs::path& like, AtLink at_link)
    : target_(at_link == AtLink::kReplace ? target : file_named_by(target)), replaces_link_(at_link == AtLink::kReplace) {
  if (target_.empty()) {
    fail(std::make_error_code(std::errc::too_many_symbolic_link_levels));
    return;
  }
  ignore_file_size_signal();
  if (is_other_than_file(target_, replaces_link_)) {
    fail(not_plain_file_error());
    return;
  }
  // A write of this file cut short is finished before the file is taken
  // as the old text (a busy or failed repair is met again in place); a
  // record that cannot be read refuses every save of the file.
  if (repair_cut_write(target_, CutWriteLook::kQuiet).repair == CutWriteRepair::kUnreadable) {
    fail(unreadable_record_error());
    return;
  }
  const std::string place = process_place();
  remove_abandoned_temporaries(target_, place);
  // The text of a file of several names goes where the copies of its
  // write are kept, private; it never takes the file's place.
  in_records_ = has_other_names(target_, replaces_link_);
  if (in_records_) {
    std::error_code why;
    UniqueFd fd = open_records_temporary(temporary_, why);
    if (fd) file_ = ::fdopen(fd.get(), "w+b");
    if (file_ != nullptr) fd.release();
    if (file_ == nullptr) {
      fail(why ? why : last_error());
      if (!temporary_.empty()) ::unlink(temporary_.c_str());
      temporary_.clear();
    }
    digest_.emplace();
    return;
  }
  // A name already taken (a leftover of a live writer, or of an earlier
  // process with our id) is skipped: never written over, never removed.
  for (int attempt = 0; attempt < kNameAttempts && file_ == nullptr; ++attempt) {
    temporary_ = temporary_beside(target_, place, kSaveMark);
    file_ = std::fopen(temporary_.c_str(), "w+bx");
    if (file_ == nullptr && errno != EEXIST) break;
  }
  if (file_ == nullptr) {
    fail(last_error());
    temporary_.clear();
  }
  // Readable too: a file of several names takes its bytes from it.
  // Before any byte is written: the temporary file is the target to be.
  // A link replaced hands on nothing: the file it names is another's.
  if (file_ != nullptr && (like.empty() || !take_access_of(like)) && !is_link(target_)) take_access_of(target_);
}

std::error_code AtomicFileWriter::write_error() const {
  return in_records_ ? records_folder_error(errno) : last_error();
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
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(write_error());
  if (digest_) digest_->add(bytes);
  return !failed_;
}

bool AtomicFileWriter::commit(const StillAsChecked& still_as_checked) {
  if (!ok() || committed_) return false;
  // A full disk often shows only when the buffer goes out.
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) {
    fail(write_error());
    discard();
    return false;
  }
  if (in_records_ || has_other_names(target_, replaces_link_)) {
    committed_ = write_in_place(::fileno(file_), still_as_checked);
    discard();
    return committed_;
  }
  if (!may_replace(still_as_checked)) {
    discard();
    return false;
  }
  if (is_other_than_file(target_, replaces_link_)) {
    fail(not_plain_file_error());
    discard();
    return false;
  }
  const std::optional<FileState> state = file_state(::fileno(file_));
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    fail(last_error());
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

bool AtomicFileWriter::write_in_place(int from, const StillAsChecked& still_as_checked) {
  std::error_code why;
  std::optional<TextDigest> digest;
  if (digest_) digest = digest_->finish();
  const bool written = write_over_in_place(target_, temporary_, from, digest, old_text_,
                                           [&] { return may_replace(still_as_checked); }, why, written_);
  if (written && digest && written_) written_text_ = KnownText{*written_, *digest};
  if (!written && why) fail(why);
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
                       FileState* written, const StillAsChecked& still_as_checked, AtLink at_link,
                       std::optional<KnownText>* text) {
  AtomicFileWriter writer(target, like, at_link);
  if (text != nullptr) writer.know_old_text(*text);
  if (writer.write(bytes) && writer.commit(still_as_checked)) {
    if (written != nullptr && writer.written()) *written = *writer.written();
    if (text != nullptr) *text = writer.written_text();
    return true;
  }
  if (why != nullptr) *why = writer.error();
  return false;
}

}  // namespace platform
