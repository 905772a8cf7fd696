#pragma once
// The record of a write over a file's own bytes (cut_write.h): one small
// file per write in the user's state folder, cut-writes/ of
// user_state_folder(), named by the file's device and inode ("DEV-INO" in
// hex), so that a look at the file by any of its names finds it at once.
// It is locked (flock) while its writer runs; one nobody holds is a write
// cut short.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/unique_fd.h"

namespace platform {

struct CutWriteRecord {
  std::filesystem::path file;      // the name written through
  std::filesystem::path old_text;  // the whole copies beside it
  std::filesystem::path new_text;
  std::uint64_t old_size = 0;
  std::uint64_t new_size = 0;
};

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

// Puts the record of a write of the file in place, synced and locked;
// nothing, with `why`, when it cannot be made or when the file has a
// record already (device_or_resource_busy).
std::optional<LockedCutWriteRecord> put_cut_write_record(const struct stat& file, const CutWriteRecord& record,
                                                         std::error_code& why);

struct FoundCutWriteRecord {
  LockedCutWriteRecord lock;
  std::optional<CutWriteRecord> record;  // nothing when it cannot be read
};

// The file's record, once its writer has let go of it (a running one is
// waited for a while; `busy` when it still holds it); nothing when the
// file has none.
std::optional<FoundCutWriteRecord> find_cut_write_record(const struct stat& file, bool& busy);

}  // namespace platform
