#pragma once
// Release and exchange helpers every subsystem uses on its heap blocks.
// Heap blocks are malloc/realloc blocks, so that strings can be resized in
// place.

#include <cstdlib>

// Frees the block when present and returns null, for `p = free_null(p);`.
template <typename T>
T* free_null(T* block) {
  std::free(const_cast<void*>(static_cast<const void*>(block)));
  return nullptr;
}

void swap_ptr(void** a, void** b);
void swap_double(double* a, double* b);
void swap_int(int* a, int* b);
