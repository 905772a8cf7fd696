/*
 * Tells whether a pointer falls inside a malloc block, and resizes such blocks.
 */
#include "common/text/heap_block.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/heap.h"

bool lies_in_block(const void* block, const void* p) {
  if (block == nullptr || p == nullptr) return false;
  auto b = reinterpret_cast<std::uintptr_t>(block);
  auto q = reinterpret_cast<std::uintptr_t>(p);
  return q >= b && q < b + platform::heap_block_capacity(block);
}

char* block_resize(char* block, std::size_t n) {
  // realloc with size 0 may free the block and return null, so one byte is requested instead.
  void* moved = std::realloc(block, n == 0 ? 1 : n);
  if (moved == nullptr) throw std::bad_alloc();
  return static_cast<char*>(moved);
}
