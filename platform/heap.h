#pragma once
// What the C heap knows of its own blocks.

#include <cstddef>

namespace platform {

// Bytes the malloc block may hold (at least what was asked for); 0 for null.
std::size_t heap_block_capacity(const void* block);

}  // namespace platform
