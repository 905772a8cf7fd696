// Records of cut writes, read from the user's records folder, which
// another program may have written: anything is a record or none; a
// record of the current form read writes back as the text it was read
// from, and one of an earlier form, written in the current form, reads
// back as the same record but for what that form no longer holds.
#include <cstdlib>
#include <string_view>

#include "platform/cut_write_record_text.h"

namespace {

bool same_record(const platform::CutWriteRecord& a, const platform::CutWriteRecord& b) {
  return a.form == b.form && a.key.file_system == b.key.file_system && a.key.inode == b.key.inode &&
         a.key.generation == b.key.generation && a.key.birth_ns == b.key.birth_ns && a.file == b.file &&
         a.old_text == b.old_text && a.new_text == b.new_text && a.old_size == b.old_size &&
         a.new_size == b.new_size && a.old_hash == b.old_hash && a.new_hash == b.new_hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<platform::CutWriteRecord> record = platform::read_cut_write_record(text);
  if (!record) return 0;
  if (record->form == platform::CutWriteRecordForm::kCopiesInRecords &&
      platform::cut_write_record_text(*record) != text)
    std::abort();
  if (record->form != platform::CutWriteRecordForm::kCopiesInRecords) {
    // The copies' paths go; the first form names its file by the record's
    // own name, so a key and digests are given to write it again.
    record->form = platform::CutWriteRecordForm::kCopiesInRecords;
    record->old_text.clear();
    record->new_text.clear();
    if (!record->old_hash) {
      record->key.file_system = "d1";
      record->old_hash = record->new_hash = platform::TextDigest{};
    }
  }
  const auto again = platform::read_cut_write_record(platform::cut_write_record_text(*record));
  if (!again || !same_record(*again, *record)) std::abort();
  return 0;
}
