/*
 * Asks the C library for one block's usable size, and the kernel or the sanitizer runtime for the
 * whole process's memory.
 */
#include "platform/heap.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "platform/large_pages.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator interface (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace platform {

std::size_t heap_block_capacity(const void* block) {
  return block != nullptr ? malloc_usable_size(const_cast<void*>(block)) : 0;
}

std::size_t memory_in_use() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Large-page blocks come from mmap, not malloc, so their own counter is added.
  return __sanitizer_get_current_allocated_bytes() + large_pages_in_use();
#else
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long size = 0, resident = 0;
  const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
  std::fclose(statm);
  // The second field of statm counts resident pages: 1000 pages of 4096 bytes give 4,096,000. A
  // short read gives 0.
  return read == 2 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
#endif
}

}  // namespace platform
