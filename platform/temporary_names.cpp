#include "platform/temporary_names.h"

#include <unistd.h>

#include <atomic>

namespace platform {

namespace {

// Bytes of the target's name a temporary name keeps: with the mark, the
// place and two counts it stays within a folder entry's 255.
constexpr std::size_t kNameKept = 200;

}  // namespace

std::string temporary_prefix(const std::filesystem::path& target, std::string_view mark) {
  std::string name = target.filename().string();
  if (name.size() > kNameKept) {
    std::size_t cut = kNameKept;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return "." + name + std::string(mark);
}

std::filesystem::path temporary_beside(const std::filesystem::path& target, std::string_view place,
                                       std::string_view mark) {
  static std::atomic<unsigned> counter{0};
  std::string name = temporary_prefix(target, mark) + std::string(place.empty() ? "unplaced" : place) + "-" +
                     std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return target.parent_path() / name;
}

}  // namespace platform
