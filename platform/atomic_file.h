#pragma once
// Saving without risk to the old file: bytes go to a temporary file beside
// the target, which replaces the target only after every write and the
// flush to disk succeeded. Anything else leaves the target untouched and
// removes the temporary file. A target that is a symbolic link stands for
// the file it names: that file is replaced, beside it, and the link stays.
// The file written keeps the mode of the file it replaces (and its owner
// and group where the process may set them), or takes those of another
// file when one is given; a new file otherwise takes the default.
// A file of more than one name (hard links) stays one file: its bytes are
// replaced where they are, so that every name reads the new text, with
// both texts kept whole in the user's records folder until the file is
// whole again (the new text is written there from the start; see
// cut_write.h for the steps, and for the repair of a write cut short). A
// write that fails part way puts the old text back and leaves nothing
// beside the file; where even that fails, the next look finishes it.
// A target (its links followed) that is a pipe, a device or a socket is
// never written through nor replaced (a folder fails as the system says).
// Asked to, a writer replaces a link at the target itself instead
// (AtLink::kReplace): the file it names is then never touched.
//
// The temporary name is ".NAME.kobu-save-PLACE-PID-N" (PLACE from
// process_place()); a file of that name that a killed save left, written
// in this place by a process that is gone, goes at the next save of NAME
// (NAME the linked file's, in its folder). Nothing else is removed. Within
// a WriteBatch, each folder is listed for such files once.
//
// A writer ignores the file-size limit's signal (file_size_signal.h), so
// that a write past the limit fails rather than ending the process.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_identity.h"
#include "platform/text_digest.h"

namespace platform {

// Asked once the new text is whole on disk, just before it replaces the
// target (the rename, or the write over a file of several names): false
// leaves the target as it is and fails the commit with
// target_changed_error(). It lets a caller look at the target again at
// the last moment, not only before the text was written.
using StillAsChecked = std::function<bool()>;

// The reason of a commit refused by its check.
std::error_code target_changed_error();

// The reason of a commit whose target is no regular file.
std::error_code not_plain_file_error();

// What a writer does with a target that is a symbolic link.
enum class AtLink {
  kWriteThrough,  // the file it names is saved, the link stays
  kReplace,       // the new file takes the link's place, a plain file
};

// For tests: called with the target just before the check, so that a test
// can change the target in that window. An empty hook removes it.
void set_before_replace_hook(std::function<void(const std::filesystem::path&)> hook);

// For tests: called with each folder listed for leftovers, so that a test
// can count the listings of a save. An empty hook removes it.
void set_folder_listing_hook(std::function<void(const std::filesystem::path&)> hook);

// Held over the writes of one save: a folder is listed for leftovers once
// while it lives (on its thread), however many files the save writes
// there. Batches nest; the outermost one counts.
class WriteBatch {
 public:
  WriteBatch();
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  // The names in the folder that carry the temporary mark, as the batch's
  // first look at the folder found them.
  const std::vector<std::string>& marked_names(const std::filesystem::path& folder);

 private:
  WriteBatch* outer_;
  std::map<std::filesystem::path, std::vector<std::string>> folders_;
};

class AtomicFileWriter {
 public:
  // like: when given and present, the file whose mode, owner and group
  // the written file takes (a picture of a model is as private as the
  // model).
  explicit AtomicFileWriter(const std::filesystem::path& target, const std::filesystem::path& like = {},
                            AtLink at_link = AtLink::kWriteThrough);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False once any write has failed; later writes are ignored.
  bool write(std::string_view bytes);
  // Flushes, syncs and renames over the target (or, for a file of several
  // names, writes over its bytes); false leaves the target as it was.
  bool commit(const StillAsChecked& still_as_checked = {});
  bool ok() const { return file_ != nullptr && !failed_; }
  // What the system said at the first failure (no permission, a read-only
  // file system, no space, ...); empty while nothing failed.
  std::error_code error() const { return error_; }
  // The file as the commit left it; nothing before a commit succeeded.
  const std::optional<FileState>& written() const { return written_; }
  // The target's text as the caller knows it: a write over a file of
  // several names copies it aside without reading it for its digest
  // again, where the file is still in that state.
  void know_old_text(std::optional<KnownText> text) { old_text_ = std::move(text); }
  // The text a commit wrote over a file of several names, with its digest
  // for the next save's know_old_text(); nothing for a file replaced.
  const std::optional<KnownText>& written_text() const { return written_text_; }

 private:
  void discard();
  // Writes the synced temporary file's bytes over the target's own.
  bool write_in_place(int from, const StillAsChecked& still_as_checked);
  // False when the source is no file.
  bool take_access_of(const std::filesystem::path& source);
  // The reason of a failed write of the temporary file: where it lies in
  // the records folder, that folder's (a full home, say).
  std::error_code write_error() const;
  // Marks the writer failed; the first reason given is kept.
  void fail(std::error_code reason);
  // The hook, then the caller's check; false marks the writer failed.
  bool may_replace(const StillAsChecked& still_as_checked);

  std::filesystem::path target_;
  // The target's own entry is what the writer replaces, a link too.
  bool replaces_link_ = false;
  std::filesystem::path temporary_;
  // The temporary file lies in the records folder (cut_write_record.h),
  // and its digest is taken as its bytes go out.
  bool in_records_ = false;
  std::optional<TextDigester> digest_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool committed_ = false;
  std::error_code error_;
  std::optional<FileState> written_;
  std::optional<KnownText> old_text_;
  std::optional<KnownText> written_text_;
};

// False when the file was not written; then `why`, when given, holds the
// system's reason. Written, `written`, when given, holds the file as the
// write left it, and `text`, when given, goes in as the target's known
// text (know_old_text()) and comes out as written_text().
bool write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                       const std::filesystem::path& like = {}, std::error_code* why = nullptr,
                       FileState* written = nullptr, const StillAsChecked& still_as_checked = {},
                       AtLink at_link = AtLink::kWriteThrough, std::optional<KnownText>* text = nullptr);

}  // namespace platform
