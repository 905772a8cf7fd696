#pragma once
// Device-independent bitmaps as the program stores and passes them: a
// 40-byte info header, then rows bottom-up, each padded to 4 bytes; 24-bit
// pixels are blue, green, red.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct DibHeader {
  std::uint32_t size = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;  // positive: bottom-up rows
  std::uint16_t planes = 1;
  std::uint16_t bit_count = 24;
  std::uint32_t compression = 0;  // uncompressed RGB
  std::uint32_t size_image = 0;
  std::int32_t x_pels_per_meter = 0;
  std::int32_t y_pels_per_meter = 0;
  std::uint32_t colors_used = 0;
  std::uint32_t colors_important = 0;
};
static_assert(sizeof(DibHeader) == 40, "stored layout");

constexpr std::size_t dib_stride(int width, int bits) {
  return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
}

// A packed 24-bit DIB (header and zeroed pixels) of the given size.
std::vector<std::uint8_t> make_dib24(int width, int height);

// Reads the header of a packed DIB; false when the bytes are too short.
bool read_dib_header(const std::vector<std::uint8_t>& packed, DibHeader& out);

}  // namespace platform
