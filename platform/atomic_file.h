#pragma once
// Saving without risk to the old file: bytes go to a temporary file beside
// the target, which replaces the target only after every write and the
// flush to disk succeeded. Anything else leaves the target untouched and
// removes the temporary file. The temporary name is
// ".NAME.kobu-save-PLACE-PID-N" (PLACE from process_place()); a file of
// that name that a killed save left, written in this place by a process
// that is gone, goes at the next save of NAME. Nothing else is removed.

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace platform {

class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False once any write has failed; later writes are ignored.
  bool write(std::string_view bytes);
  // Flushes, syncs and renames over the target; false leaves the target as
  // it was.
  bool commit();
  bool ok() const { return file_ != nullptr && !failed_; }

 private:
  void discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool committed_ = false;
};

bool write_file_atomic(const std::filesystem::path& target, std::string_view bytes);

}  // namespace platform
