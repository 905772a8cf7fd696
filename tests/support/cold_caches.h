#pragma once
// Writes over more memory than the caches hold, so that timed work starts
// with none of its data cached: work on a tenth of the data would
// otherwise gain from fitting in the caches where the larger does not,
// and lose that gain on a loaded machine whose other processes share them.

#include <cstddef>
#include <vector>

namespace test_support {

inline void evict_caches() {
  static std::vector<char> sweep(64 << 20);
  for (std::size_t i = 0; i < sweep.size(); i += 64) ++sweep[i];
}

}  // namespace test_support
