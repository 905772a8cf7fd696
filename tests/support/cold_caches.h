#pragma once
// Writes over more memory than the caches hold, so that timed work starts
// with none of its data cached: work on a tenth of the data would
// otherwise gain from fitting in the caches where the larger does not,
// and lose that gain on a loaded machine whose other processes share them.
// Under AddressSanitizer it also empties the quarantine that holds freed
// blocks back up to a fixed size: timed work that frees past what is left
// of it pays for recycling blocks that earlier work freed, so the larger
// of two runs would pay for what ran before it and the smaller would not.

#include <cstddef>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers' allocator interface (GCC ships no header for it).
extern "C" void __sanitizer_purge_allocator();
#endif

namespace test_support {

inline void evict_caches() {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_purge_allocator();
#endif
  static std::vector<char> sweep(64 << 20);
  for (std::size_t i = 0; i < sweep.size(); i += 64) ++sweep[i];
}

}  // namespace test_support
