// Lock files beside shared models: "<model>.loc" names the user and the
// running view that claimed the model, so that others open it read-only.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "common/files/file_query.h"
#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kLockHonouredMs = 10'800'000;
constexpr std::size_t kLockLineMax = 1023;
constexpr std::uint64_t kLockFileMax = 64 * 1024;
constexpr const char* kLockExtension = ".loc";
constexpr const char* kReadOnlyHolder = "#Read_Only";

struct LockOwner {
  std::string user;
  int run = 0;
};

// The first field of a line: up to TAB or ",", without blanks, TABs and
// double quotes at either end.
std::string FirstField(std::string_view line) {
  line = line.substr(0, std::min(line.size(), kLockLineMax));
  line = line.substr(0, line.find_first_of("\t,"));
  const auto trimmed = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\r' || c == '\n'; };
  while (!line.empty() && trimmed(line.front())) line.remove_prefix(1);
  while (!line.empty() && trimmed(line.back())) line.remove_suffix(1);
  return std::string(line);
}

// A link is never read: its target may be any file of the machine.
std::optional<LockOwner> ReadLock(const fs::path& host) {
  const std::optional<std::string> bytes = platform::read_file(host, kLockFileMax, platform::Links::refuse);
  if (!bytes) return std::nullopt;
  const std::string_view text = *bytes;
  const std::size_t first_end = text.find_first_of("\r\n");
  const std::string_view first = text.substr(0, first_end);
  std::string_view rest = first_end == std::string_view::npos ? std::string_view{} : text.substr(first_end);
  while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n')) rest.remove_prefix(1);
  LockOwner owner;
  owner.user = FirstField(first);
  owner.run = std::atoi(FirstField(rest.substr(0, rest.find_first_of("\r\n"))).c_str());
  return owner;
}

bool IsOwnLock(const LockOwner& lock, const char* user, int run) {
  return str_compare_nocase(lock.user.c_str(), user != nullptr ? user : "") == 0 && (lock.run == 0 || lock.run == run);
}

bool EndsWithLockExtension(std::string_view name) {
  const std::size_t n = std::char_traits<char>::length(kLockExtension);
  return name.size() >= n && str_compare_nocase(std::string(name.substr(name.size() - n)).c_str(), kLockExtension) == 0;
}

int ReleaseHostLock(const fs::path& lock, const char* user, int run) {
  const std::optional<LockOwner> owner = ReadLock(lock);
  if (!owner || !IsOwnLock(*owner, user, run)) return 2;
  std::error_code ec;
  fs::remove(lock, ec);
  return 0;
}

}  // namespace

int XView::DrawRunNumber() {
  std::random_device source;
  std::uniform_int_distribution<int> draw(1, 2147483647);
  return draw(source);
}

int XView::LockModelFile(const char* path) {
  lock_holder.clear();
  if (user_name.empty()) return 3;
  if (path == nullptr || file_exists(path) == 0) return 1;
  if (read_only_login != 0) {
    lock_holder = kReadOnlyHolder;
    return 0;
  }
  const std::string lock = std::string(path) + kLockExtension;
  // A lock that cannot be read or made is never taken for an own one: the
  // model then opens read-only.
  auto refuse = [this](const std::optional<LockOwner>& owner) {
    lock_holder = owner && !owner->user.empty() ? owner->user : kReadOnlyHolder;
    return 2;
  };
  if (const auto host = platform::find_path(lock)) {
    // A link is judged by itself: its own age, and no holder but "#Read_Only".
    if (entry_age_ms(lock.c_str()) <= kLockHonouredMs) {
      const std::optional<LockOwner> owner = ReadLock(*host);
      if (owner && IsOwnLock(*owner, user_name.c_str(), run_number)) return 0;
      return refuse(owner);
    }
    std::error_code ec;
    fs::remove(*host, ec);  // a link goes, never its target
  }
  const auto target = platform::writable_path(lock);
  const std::string content = user_name + "\r\n" + std::to_string(run_number) + "\r\n";
  if (!target || !platform::create_file_exclusive(*target, content)) {
    // Another claimant may have won between the test and the creation.
    return refuse(target ? ReadLock(*target) : std::nullopt);
  }
  return 0;
}

int XView::DeleteOwnLockFile(const char* file, const char* user, int run) {
  if (file == nullptr || file_exists(file) == 0) return 0;
  const std::string lock = EndsWithLockExtension(file) ? std::string(file) : std::string(file) + kLockExtension;
  const auto host = platform::find_path(lock);
  if (!host) return 0;
  return ReleaseHostLock(*host, user, run);
}

void XView::RemoveOwnLockFiles() {
  if (user_name.empty()) return;
  if (model_folder[0] != '\0') {
    std::error_code ec;
    const std::string pattern = std::string(model_folder) + "*" + kLockExtension;
    for (const platform::FolderEntry& entry : platform::list_matching(pattern, fs::current_path(ec)))
      if (!entry.status.is_directory) ReleaseHostLock(entry.host, user_name.c_str(), run_number);
  }
  user_name.clear();
}
