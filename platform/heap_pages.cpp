/*
 * Adds a huge-page request to GLIBC_TUNABLES and re-executes the program under it. The new process
 * finds the tunable already named and runs on, which keeps the restart from repeating.
 */
#include "platform/heap_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace platform {

namespace {

constexpr const char* kTunable = "glibc.malloc.hugetlb";

// "never" in the system setting: the exec would buy nothing.
bool huge_pages_available() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  // The kernel brackets the mode in force, as in "always [madvise] never", so a bare "never" does
  // not count.
  return std::getline(in, modes) && modes.find("[never]") == std::string::npos;
}

}  // namespace

std::string tunables_with_large_heap_pages(const char* current) {
  std::string tunables = current != nullptr ? current : "";
  if (tunables.find(kTunable) != std::string::npos) return {};
  // Tunables are joined by colons: "a=1" becomes "a=1:glibc.malloc.hugetlb=1".
  if (!tunables.empty()) tunables += ':';
  return tunables + kTunable + "=1";
}

void restart_with_large_heap_pages(char** argv) {
  const char* current = std::getenv("GLIBC_TUNABLES");
  const std::string tunables = tunables_with_large_heap_pages(current);
  if (tunables.empty() || !huge_pages_available()) return;
  // Copied, since setenv may invalidate the string current points to, and the old value is needed
  // if execv returns.
  const std::string before = current != nullptr ? current : "";
  ::setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
  ::execv("/proc/self/exe", argv);
  if (before.empty()) {
    ::unsetenv("GLIBC_TUNABLES");
  } else {
    ::setenv("GLIBC_TUNABLES", before.c_str(), 1);
  }
}

}  // namespace platform
