/*
 * Both functions go through procfs: a test resets the kernel's mark, does its work, then reads the
 * mark back.
 */
#include "tests/support/peak_memory.h"

#include <fstream>
#include <string>

namespace test_support {

void reset_peak_memory() {
  // "5" resets the process's high-water mark of resident memory.
  std::ofstream("/proc/self/clear_refs") << "5";
}

std::uint64_t peak_memory() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      std::uint64_t kilobytes = 0;
      status >> kilobytes;
      // The kernel gives the figure in kB: 2048 there returns 2097152.
      return kilobytes * 1024;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

}  // namespace test_support
