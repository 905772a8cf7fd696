#pragma once
// Image files as packed DIBs: decoding the bytes of a BMP, JPEG, GIF, PNG or
// TIFF file in memory, and encoding a DIB as PNG with one colour made
// transparent.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Files claiming a larger side are refused before decoding.
inline constexpr int kImageFileMaxSide = 16384;

// The file's pixels as a packed bottom-up DIB. A file whose own pixels are
// 32-bit ARGB gives 32 bits (blue, green, red, alpha); 24-bit true colour
// gives 24 bits; every other kind (palette, grey, 1 or 16 bits) is drawn
// over opaque magenta into 24 bits, so its transparent pixels show
// magenta. The kind is read from the file before decoding: a GIF with a
// transparent index decodes to ARGB but stays a palette image. Empty for
// unreadable, oversized or unknown bytes.
std::vector<std::uint8_t> dib_from_image_file(std::string_view bytes);

// A packed 24- or 32-bit DIB as PNG bytes, its colours opaque (as a view
// picture drawn onto the screen is). transparent: a packed colour
// r + g * 256 + b * 65536 whose pixels get alpha 0, or -1. Nothing for a
// DIB the reader refuses or when encoding fails.
std::optional<std::string> png_from_dib(const std::uint8_t* packed, std::size_t size, int transparent);

}  // namespace platform
