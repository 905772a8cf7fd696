#pragma once
// The peak resident size of the test process since the last reset, so a
// test can bound what one call costs at its worst moment, not only what
// it keeps afterwards.

#include <cstdint>

namespace test_support {

// Starts a new peak from the present resident size.
void reset_peak_memory();
// Bytes at the peak since the last reset; 0 when the system cannot tell.
std::uint64_t peak_memory();

}  // namespace test_support
