#pragma once
// The record of a write over a file's own bytes (cut_write.h): one small
// file per write in the user's state folder, cut-writes/ of
// user_state_folder(), named by the file's lasting key (its file system
// and inode, "FS-INO": lasting_file_key.h), so that a look at the file by
// any of its names, on whatever device the file system is mounted now,
// finds it at once. It is locked (flock) while its writer runs; one
// nobody holds is a write cut short. Records an earlier program wrote,
// named by device and inode ("DEV-INO" in hex), are found by that name.

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/cut_write_record_text.h"
#include "platform/lasting_file_key.h"
#include "platform/unique_fd.h"

namespace platform {

// A record in place and locked by this process.
class LockedCutWriteRecord {
 public:
  LockedCutWriteRecord(UniqueFd fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}
  // Removes it, its folder synced; the lock goes with the object.
  void remove() const;

 private:
  UniqueFd fd_;
  std::filesystem::path path_;
};

// The folder of the records; empty when neither XDG_STATE_HOME nor HOME
// names one.
std::filesystem::path cut_write_records_folder();

// Whether a save failed because the records folder cannot be used (its
// value is the system's reason, as errno).
bool is_records_folder_error(std::error_code why);

// Puts the record of a write of the file in place, synced and locked;
// nothing, with `why`, when it cannot be made (is_records_folder_error)
// or when the file has a record already (device_or_resource_busy).
std::optional<LockedCutWriteRecord> put_cut_write_record(const LastingFileKey& file, const CutWriteRecord& record,
                                                         std::error_code& why);

struct FoundCutWriteRecord {
  LockedCutWriteRecord lock;
  std::optional<CutWriteRecord> record;  // nothing when it cannot be read
  // Found by its inode alone: it is the file's only where the file's
  // bytes are one of its texts or their mix.
  bool proven_by_bytes_only = false;
};

// The file's record, once its writer has let go of it (a running one is
// waited for a while; `busy` when it still holds it); nothing when the
// file has none. `host`, the absolute name looked at, finds the record of
// a file whose file system is known by its device number only after that
// number changed: a record of the same inode under another number, which
// names this path or else must be proven by the bytes. A
// record of the inode whose file was born otherwise (the inode given to
// another file since) is removed, and not returned.
std::optional<FoundCutWriteRecord> find_cut_write_record(const LastingFileKey& file, const std::filesystem::path& host,
                                                         bool& busy);

}  // namespace platform
