// Records of cut writes, read from the user's state folder, which another
// program may have written: anything is a record or none, and a record
// read writes back as the text it was read from (one of the earlier form
// as the same record in the current form).
#include <cstdlib>
#include <string_view>

#include "platform/cut_write_record_text.h"

namespace {

bool same_record(const platform::CutWriteRecord& a, const platform::CutWriteRecord& b) {
  return a.key.file_system == b.key.file_system && a.key.inode == b.key.inode &&
         a.key.generation == b.key.generation && a.key.birth_ns == b.key.birth_ns && a.file == b.file &&
         a.old_text == b.old_text && a.new_text == b.new_text && a.old_size == b.old_size &&
         a.new_size == b.new_size && a.old_hash == b.old_hash && a.new_hash == b.new_hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<platform::CutWriteRecord> record = platform::read_cut_write_record(text);
  if (!record) return 0;
  if (record->old_hash && platform::cut_write_record_text(*record) != text) std::abort();
  if (!record->old_hash) {
    // The earlier form names its file by the record's name: a file system
    // is given to write it again.
    record->key.file_system = "d1";
    record->old_hash = record->new_hash = platform::Sha256Digest{};
  }
  const auto again = platform::read_cut_write_record(platform::cut_write_record_text(*record));
  if (!again || !same_record(*again, *record)) std::abort();
  return 0;
}
