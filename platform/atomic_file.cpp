#include "platform/atomic_file.h"

#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path temporary_beside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  std::string name = "." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++);
  return target.parent_path() / name;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(fs::path target)
    : target_(std::move(target)), temporary_(temporary_beside(target_)) {
  file_ = std::fopen(temporary_.c_str(), "wbx");
  failed_ = file_ == nullptr;
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) discard();
}

bool AtomicFileWriter::write(std::string_view bytes) {
  if (!ok()) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  return !failed_;
}

bool AtomicFileWriter::commit() {
  if (!ok() || committed_) return false;
  const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed) {
    failed_ = true;
    discard();
    return false;
  }
  std::error_code ec;
  fs::rename(temporary_, target_, ec);
  if (ec) {
    failed_ = true;
    discard();
    return false;
  }
  committed_ = true;
  return true;
}

void AtomicFileWriter::discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  fs::remove(temporary_, ec);
}

bool write_file_atomic(const fs::path& target, std::string_view bytes) {
  AtomicFileWriter writer(target);
  return writer.write(bytes) && writer.commit();
}

}  // namespace platform
