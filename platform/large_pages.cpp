/*
 * Gets aligned blocks from mmap by mapping too much and trimming both ends, and keeps a running
 * total of the bytes handed out. A block must be unmapped with the size it was mapped with, since
 * that size is not recorded.
 */
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>

namespace platform {

namespace {
// Relaxed order is enough for a lone counter that guards no other data.
std::atomic<std::size_t> mapped_bytes{0};
}  // namespace

void* map_large_pages(std::size_t bytes) {
  // Mapped one large page over, then cut down to the aligned part.
  const std::size_t mapped = bytes + kLargePageBytes;
  void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  // Rounds up to a 2 MiB boundary: for a 4 MiB block, 6 MiB are mapped; a start at 0x300000 gives
  // 0x400000, with 1 MiB of head and 1 MiB of tail to cut.
  const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(std::uintptr_t{kLargePageBytes} - 1);
  const std::size_t head = aligned - start;
  if (head != 0) ::munmap(raw, head);
  const std::size_t tail = mapped - head - bytes;
  if (tail != 0) ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  void* block = reinterpret_cast<void*>(aligned);
  mapped_bytes.fetch_add(bytes, std::memory_order_relaxed);
  ::madvise(block, bytes, MADV_HUGEPAGE);  // a hint: without huge pages the block still serves
  return block;
}

void unmap_large_pages(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  ::munmap(block, bytes);
  mapped_bytes.fetch_sub(bytes, std::memory_order_relaxed);
}

std::size_t large_pages_in_use() { return mapped_bytes.load(std::memory_order_relaxed); }

}  // namespace platform
