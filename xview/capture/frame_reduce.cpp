/*
 * Halves a 24-bit picture by averaging 2 x 2 blocks into a new one, which the caller frees; the
 * large picture stays the caller's.
 */
#include "xview/capture/frame_reduce.h"

#include "common/draw/dib_blocks.h"

platform::MemHandle dib_reduce_half(platform::MemHandle large) {
  const void* in = platform::mem_lock(large);
  if (in == nullptr) return nullptr;
  const int width = dib_width(in) / 2;
  const int height = dib_height(in) / 2;
  platform::MemHandle small = width > 0 && height > 0 ? dib_alloc(width, height) : nullptr;
  if (void* out = platform::mem_lock(small); out != nullptr) {
    // Strides come from each picture's own width because rows are padded; an odd source width
    // still steps by its full row.
    const std::size_t in_stride = static_cast<std::size_t>(dib_stride(dib_width(in), 3));
    const std::size_t out_stride = static_cast<std::size_t>(dib_stride(width, 3));
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* upper = dib_bits(in) + 2 * y * in_stride;
      const std::uint8_t* lower = upper + in_stride;
      std::uint8_t* row = dib_bits(out) + y * out_stride;
      for (int x = 0; x < 3 * width; ++x) {
        // Byte x = 4 is the second colour of pixel 1, and 4 / 3 * 6 + 4 % 3 = 7 is that colour in
        // source pixel 2.
        const int at = x / 3 * 6 + x % 3;  // the same colour of the left pixel of the block
        // Adding 2 before dividing rounds to nearest: a sum of 7 gives 2. The largest sum, 1020,
        // gives 255 and fits the byte.
        const int sum = upper[at] + upper[at + 3] + lower[at] + lower[at + 3];
        row[x] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
    platform::mem_unlock(small);
  }
  platform::mem_unlock(large);
  return small;
}
