#pragma once
// Bytes held in live heap blocks: the sanitizer's count under ASan or TSan,
// glibc's otherwise. A test compares it before and after a call to see that
// the call freed what it should, in every build, without relying on the
// leak checker (which only the ASan builds have). glibc's count is exact
// only with its per-thread cache off (ctest runs the tests that way).

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator interface (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace test_support {

inline std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace test_support
