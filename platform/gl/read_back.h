#pragma once
// Copies of the current context's colour buffer.

#include <cstdint>
#include <vector>

namespace platform::gl {

// The lower-left width x height pixels of the current read buffer as a
// packed 24-bit bottom-up DIB (OpenGL's row order is already bottom-up).
std::vector<std::uint8_t> read_dib24(int width, int height);

}  // namespace platform::gl
