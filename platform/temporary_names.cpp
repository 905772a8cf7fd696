/*
 * Builds the names of temporary files and reads the writer's process id back out of them.
 * temporary_beside and temporary_in end a name with fresh_tail's place, process id and count;
 * writer_here takes that tail apart, and writer_gone then asks the system about the process.
 */
#include "platform/temporary_names.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>

namespace platform {

namespace {

// Bytes of the target's name a temporary name keeps: with the mark, the
// place and two counts it stays within a folder entry's 255.
constexpr std::size_t kNameKept = 200;

std::string fresh_tail(std::string_view place) {
  // Atomic, so threads saving at once get different names.
  static std::atomic<unsigned> counter{0};
  return std::string(place.empty() ? "unplaced" : place) + "-" + std::to_string(::getpid()) + "-" +
         std::to_string(counter++);
}

bool all_digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string temporary_prefix(const std::filesystem::path& target, std::string_view mark) {
  std::string name = target.filename().string();
  if (name.size() > kNameKept) {
    // Steps back over UTF-8 continuation bytes: with a three-byte character at bytes 199 to 201,
    // the cut moves from 200 to 199 and drops it whole.
    std::size_t cut = kNameKept;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return "." + name + std::string(mark);
}

std::filesystem::path temporary_beside(const std::filesystem::path& target, std::string_view place,
                                       std::string_view mark) {
  return target.parent_path() / (temporary_prefix(target, mark) + fresh_tail(place));
}

std::filesystem::path temporary_in(const std::filesystem::path& folder, std::string_view place) {
  return folder / (std::string(kOwnFolderSaveMark) + fresh_tail(place));
}

std::optional<pid_t> writer_here(std::string_view rest, std::string_view place) {
  if (place.empty() || !rest.starts_with(place) || rest.substr(place.size(), 1) != "-") return std::nullopt;
  rest.remove_prefix(place.size() + 1);
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !all_digits(rest.substr(0, dash)) || !all_digits(rest.substr(dash + 1)))
    return std::nullopt;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  // Digits too large for a pid_t fail here, and so does 0, which kill() would take as the caller's
  // own process group.
  if (error != std::errc() || end != rest.data() + dash || pid <= 0) return std::nullopt;
  return pid;
}

// Signal 0 only probes. EPERM means the process exists under another user, so only ESRCH counts as
// gone.
bool writer_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace platform
