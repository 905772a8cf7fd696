#pragma once
// What the C heap knows of its own blocks, and what the process holds.

#include <cstddef>

namespace platform {

// Bytes the malloc block may hold (at least what was asked for); 0 for null.
std::size_t heap_block_capacity(const void* block);

// Bytes the process holds in memory: its resident size, or under ASan and
// TSan (whose shadow, redzones and quarantine would count several times
// over) the sanitizer's live heap blocks and the large-page blocks. One
// read of a small /proc file or a sum of counters: fine now and then, not
// for every block.
std::size_t memory_in_use();

}  // namespace platform
