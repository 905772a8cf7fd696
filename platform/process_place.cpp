/*
 * Condenses the kernel's boot id and the identity of the process's pid namespace into one 64-bit
 * hash, printed as hex.
 */
#include "platform/process_place.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace platform {

namespace {

// FNV-1a: stable across processes and builds, unlike std::hash.
void mix(std::uint64_t& hash, std::string_view bytes) {
  for (const unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
}

}  // namespace

std::string process_place() {
  std::string boot;
  std::ifstream("/proc/sys/kernel/random/boot_id") >> boot;
  struct stat ns{};
  if (boot.empty() || ::stat("/proc/self/ns/pid", &ns) != 0) return {};
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  mix(hash, boot);
  // Device and inode together identify the namespace; the colons keep the pairs 1, 23 and 12, 3
  // from feeding the same bytes.
  mix(hash, ":" + std::to_string(ns.st_dev) + ":" + std::to_string(ns.st_ino));
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace platform
