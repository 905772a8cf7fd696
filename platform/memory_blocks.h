#pragma once
// Movable memory blocks addressed by handle: figure contexts, clipboard
// data and bitmaps travel as such handles. Handles are checked against a
// table, so a freed, forged or null handle locks to null instead of
// touching memory. The flag values are those stored data and peers use.

#include <cstddef>
#include <cstdint>

namespace platform {

struct MemoryBlockTag;
using MemHandle = MemoryBlockTag*;

enum MemFlags : unsigned {
  kMemFixed = 0x0000,
  kMemMoveable = 0x0002,
  kMemZeroInit = 0x0040,
  kMemShare = 0x2000,
};

// A new block of `bytes` bytes (zeroed with kMemZeroInit), or null.
MemHandle mem_alloc(unsigned flags, std::size_t bytes);
// The block's bytes, counting one more lock; null for a dead handle.
void* mem_lock(MemHandle handle);
// Counts one lock less; true while the block stays locked.
bool mem_unlock(MemHandle handle);
// Size in bytes; 0 for a dead handle.
std::size_t mem_size(MemHandle handle);
// Current lock count; -1 for a dead handle.
int mem_lock_count(MemHandle handle);
// Frees the block (locked or not). Returns null on success and the handle
// itself when it was dead.
MemHandle mem_free(MemHandle handle);
// The handle of a block from the address mem_lock gave; null if none.
MemHandle mem_handle_of(const void* data);
// Number of live blocks (for leak checks in tests).
std::size_t mem_live_blocks();

}  // namespace platform
