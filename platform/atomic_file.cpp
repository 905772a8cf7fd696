#include "platform/atomic_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 64;

std::string temporary_prefix(const fs::path& target) { return "." + target.filename().string() + ".tmp"; }

fs::path temporary_beside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  std::string name = temporary_prefix(target) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return target.parent_path() / name;
}

bool all_digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process of a name "PID-N" (the part after the prefix).
std::optional<pid_t> writer_of(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !all_digits(rest.substr(0, dash)) || !all_digits(rest.substr(dash + 1)))
    return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc() || end != rest.data() + dash || pid <= 0) return std::nullopt;
  return pid;
}

bool process_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// A save killed part way (SIGKILL, the file-size limit) leaves its
// temporary file. The next save of the same target removes those whose
// writer no longer runs; a running writer's file is never touched. A
// reused process id only keeps a leftover longer. Only our own user's
// files go: in a shared folder another user's writer may run elsewhere,
// where its process id means nothing here.
void remove_abandoned_temporaries(const fs::path& target) {
  const std::string prefix = temporary_prefix(target);
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::optional<pid_t> pid = writer_of(std::string_view(name).substr(prefix.size()));
    struct stat info{};
    if (pid && ::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        process_gone(*pid)) {
      std::error_code removed;
      fs::remove(it->path(), removed);
    }
  }
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(fs::path target) : target_(std::move(target)) {
  remove_abandoned_temporaries(target_);
  // A name already taken (a leftover of a live writer, or of an earlier
  // process with our id) is skipped: never written over, never removed.
  for (int attempt = 0; attempt < kNameAttempts && file_ == nullptr; ++attempt) {
    temporary_ = temporary_beside(target_);
    file_ = std::fopen(temporary_.c_str(), "wbx");
    if (file_ == nullptr && errno != EEXIST) break;
  }
  if (file_ == nullptr) temporary_.clear();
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
  if (!temporary_.empty()) fs::remove(temporary_, ec);
}

bool write_file_atomic(const fs::path& target, std::string_view bytes) {
  AtomicFileWriter writer(target);
  return writer.write(bytes) && writer.commit();
}

}  // namespace platform
