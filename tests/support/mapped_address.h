#pragma once
// Whether an address lies in one of the process's mappings, read from
// /proc/self/maps: a test sees memory given back to the system.

#include <cstdint>
#include <fstream>
#include <string>

namespace test_support {

inline bool mapped(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t dash = line.find('-');
    const std::uintptr_t start = std::stoull(line.substr(0, dash), nullptr, 16);
    const std::uintptr_t end = std::stoull(line.substr(dash + 1), nullptr, 16);
    if (at >= start && at < end) return true;
  }
  return false;
}

}  // namespace test_support
