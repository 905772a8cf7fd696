#pragma once
// The text of a cut write's record (cut_write_record.h): fields each
// ended by a NUL, which no path holds, under a head naming the format.
// "kobu cut write 4", written now: the file system, inode, generation and
// birth time of the file (empty where the file system keeps none), the
// name written through, the old and the new text's sizes and BLAKE3; the
// copies lie beside the record, named by it.
// Written before: "kobu cut write 3", the same with SHA-256; with the
// copies beside the file, "kobu cut write 2", the same fields with SHA-256
// and both copies' paths; "kobu cut write 1", only the paths and the
// sizes, its file named by the record's own name (device and inode).
// A number is written in its one plain form (no sign, no leading zero),
// and read only so: a record reads back as the text it was read from.
// Anything but a whole record of one of these forms is none.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/lasting_file_key.h"
#include "platform/text_digest.h"

namespace platform {

// No record is longer: a few paths.
inline constexpr std::size_t kCutWriteRecordMax = std::size_t{1} << 16;

enum class CutWriteRecordForm {
  kPathsAndSizes = 1,  // copies beside the file, proven by their size
  kCopiesBeside = 2,   // copies beside the file, proven by their SHA-256
  kCopiesInRecordsSha256 = 3,
  kCopiesInRecords = 4,
};

inline bool copies_in_records(CutWriteRecordForm form) {
  return form == CutWriteRecordForm::kCopiesInRecordsSha256 || form == CutWriteRecordForm::kCopiesInRecords;
}

// What proves the copies and the texts a record of the form names.
inline DigestAlgorithm digest_algorithm(CutWriteRecordForm form) {
  return form == CutWriteRecordForm::kCopiesInRecords ? DigestAlgorithm::kBlake3 : DigestAlgorithm::kSha256;
}

struct CutWriteRecord {
  CutWriteRecordForm form = CutWriteRecordForm::kCopiesInRecords;
  LastingFileKey key;          // nothing but what its name says, in a record of 1
  std::filesystem::path file;  // the name written through
  // The whole copies beside the file, in a record of 1 or 2.
  std::filesystem::path old_text;
  std::filesystem::path new_text;
  std::uint64_t old_size = 0;
  std::uint64_t new_size = 0;
  std::optional<TextDigest> old_hash;  // nothing in a record of 1
  std::optional<TextDigest> new_hash;
};

// The record in the current form.
std::string cut_write_record_text(const CutWriteRecord& record);

// A record of any form; nothing for anything else.
std::optional<CutWriteRecord> read_cut_write_record(std::string_view text);

}  // namespace platform
