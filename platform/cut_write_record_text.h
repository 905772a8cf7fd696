#pragma once
// The text of a cut write's record (cut_write_record.h): fields each
// ended by a NUL, which no path holds, under a head naming the format.
// "kobu cut write 2": the file system, inode, generation and birth time of
// the file (empty where the file system keeps none), the name written
// through, the old and the new text's copies, their sizes and SHA-256.
// "kobu cut write 1", written before, holds only the paths and the sizes;
// its file is named by the record's own name (device and inode).
// A record is read from a folder another program may write: its text is
// bounded, and anything but a whole record of either form is none.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/lasting_file_key.h"
#include "platform/sha256.h"

namespace platform {

// No record is longer: a few paths.
inline constexpr std::size_t kCutWriteRecordMax = std::size_t{1} << 16;

struct CutWriteRecord {
  LastingFileKey key;              // device and inode only, in a record of 1
  std::filesystem::path file;      // the name written through
  std::filesystem::path old_text;  // the whole copies beside it
  std::filesystem::path new_text;
  std::uint64_t old_size = 0;
  std::uint64_t new_size = 0;
  std::optional<Sha256Digest> old_hash;  // nothing in a record of 1
  std::optional<Sha256Digest> new_hash;
};

// The record in the current form.
std::string cut_write_record_text(const CutWriteRecord& record);

// A record of either form; nothing for anything else.
std::optional<CutWriteRecord> read_cut_write_record(std::string_view text);

}  // namespace platform
