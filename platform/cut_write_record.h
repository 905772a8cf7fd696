#pragma once
// The records of writes over a file's own bytes (cut_write.h), and the
// place of their copies: the user's records folder, cut-writes/ of
// user_state_folder(), private (0700) and used only while it is this
// user's and no other may write it, so that no other user can put or
// change a record or a copy there.
//
// A record is named by the file's lasting key (lasting_file_key.h),
// "FS-INO-GEN-BIRTH" (hex; "n" where the file system keeps no such
// value), so that a look at the file by any of its names, on whatever
// device the file system is mounted now, finds it in one listing of the
// folder; a writer finding there a record of another file under that name
// takes "NAME~2", "NAME~3", ... Its copies are "NAME.old" and "NAME.new"
// beside it. A record is locked (flock) while its writer runs; one nobody
// holds is a write cut short. Earlier programs named records "FS-INO" and
// "DEV-INO" (hex), with the copies beside the file.
//
// Files being written there are "kobu-save-PLACE-PID-N"
// (temporary_names.h): removed, once their writer is gone, by the next
// writer. Every entry is looked at without following a link and opened
// without waiting: a pipe, a device, a folder or a link at a record's
// name is never opened as one.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/cut_write_record_text.h"
#include "platform/lasting_file_key.h"
#include "platform/unique_fd.h"

namespace platform {

// The folder of the records; empty when neither XDG_STATE_HOME nor HOME
// names one.
std::filesystem::path cut_write_records_folder();

// The reason of a failure in the records folder (`value` as errno): it
// cannot be made or used, is another's or open to others, or is full.
std::error_code records_folder_error(int value);
bool is_records_folder_error(std::error_code why);

// The folder, made where missing; false with `why` (a records folder
// error) where it cannot be used.
bool ready_records_folder(std::error_code& why);

// A new file of this process in the records folder (made where missing),
// 0600, for a text on its way to be a record's copy; none, with `why` (a
// records folder error), where it cannot be made.
UniqueFd open_records_temporary(std::filesystem::path& name, std::error_code& why);

// A record in place and locked by this process.
class LockedCutWriteRecord {
 public:
  LockedCutWriteRecord(UniqueFd fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}
  const std::filesystem::path& path() const { return path_; }
  // Its copies' names.
  std::filesystem::path old_copy() const { return path_.string() + ".old"; }
  std::filesystem::path new_copy() const { return path_.string() + ".new"; }
  // Removes it, its folder synced; the lock goes with the object.
  void remove() const;

 private:
  UniqueFd fd_;
  std::filesystem::path path_;
};

// Puts the record of a write of the file in place, synced and locked;
// nothing, with `why`, when it cannot be made (is_records_folder_error),
// or when a record of the file is there already (device_or_resource_busy):
// `is_files` tells a record found under the name whether it is the file's
// own rather than another file's of the same key.
std::optional<LockedCutWriteRecord> put_cut_write_record(
    const LastingFileKey& file, const CutWriteRecord& record,
    const std::function<bool(const CutWriteRecord&)>& is_files, std::error_code& why);

struct FoundCutWriteRecord {
  LockedCutWriteRecord lock;
  CutWriteRecord record;
};

// What the records folder holds for a file.
struct RecordsOfFile {
  // A writer of the file still holds its record after a long wait.
  bool busy = false;
  // An entry at a name of the file's that is no record this program can
  // read (no regular file, cut short, damaged, of a later format).
  std::filesystem::path unreadable;
  // The records of the file's key, locked: under its own names first,
  // then, for a file system known by its device number, under another
  // number.
  std::vector<FoundCutWriteRecord> records;
};
RecordsOfFile find_cut_write_records(const LastingFileKey& file);

}  // namespace platform
