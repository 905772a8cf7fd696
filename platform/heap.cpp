#include "platform/heap.h"

#include <malloc.h>

namespace platform {

std::size_t heap_block_capacity(const void* block) {
  return block != nullptr ? malloc_usable_size(const_cast<void*>(block)) : 0;
}

}  // namespace platform
