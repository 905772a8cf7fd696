#pragma once
// Blocks mapped apart from the C heap in whole large pages and asked to be
// backed by transparent huge pages: the first touch of each large page
// maps it whole, on any thread (the C heap gives large pages only to the
// main thread's arena), and a block freed goes straight back to the system.

#include <cstddef>

namespace platform {

inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// A block of `bytes` (a multiple of kLargePageBytes) aligned to a large
// page; null when the system refuses it.
void* map_large_pages(std::size_t bytes);
void unmap_large_pages(void* block, std::size_t bytes);
// Bytes of the blocks mapped and not yet unmapped.
std::size_t large_pages_in_use();

}  // namespace platform
