#pragma once
// Room for GL entities' floats, handed out from large chunks in the order
// it is asked for. Shapes built one after another are drawn from the same
// batch, and give their floats back together once it is made: a chunk
// whose floats all went is freed whole, so that the memory serves what
// comes next (the next batches' buffers) instead of lying in small holes
// between records that stay.

#include "lib3d/export.h"

#include <cstddef>

namespace gl_float_arena {

KOBU3D_API float* Take(std::size_t count);
KOBU3D_API void Give(float* floats, std::size_t count);

// A std allocator over the arena.
template <typename T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <typename U>
  Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t count) { return Take(count); }
  void deallocate(T* floats, std::size_t count) { Give(floats, count); }
  friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

}  // namespace gl_float_arena
