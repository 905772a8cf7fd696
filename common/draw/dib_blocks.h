#pragma once
// Device-independent bitmaps held in movable memory blocks: made, measured,
// drawn, read back from memory device contexts and combined into red-cyan
// stereo pictures. A header pointer is the start of a locked block, with an
// info header (40 bytes) or a core header (12 bytes).

#include "platform/dc/raster_dc.h"
#include "platform/memory_blocks.h"

// Row size: width x bytes per pixel rounded up to a multiple of 4.
int dib_stride(int width, int bytes_per_pixel);
// A new 24-bit DIB, every pixel byte 255; null when the size is refused.
platform::MemHandle dib_alloc(int width, int height);
int dib_width(const void* header);
int dib_height(const void* header);
int dib_color_count(const void* header);
int dib_palette_bytes(const void* header);
// The first pixel byte behind the header and palette.
std::uint8_t* dib_bits(void* header);
const std::uint8_t* dib_bits(const void* header);

// Draws the source block of the DIB (top-down pixel rectangle) onto the
// destination rectangle; a copy at equal size, nearest pixels otherwise.
// 0 without a DC or DIB, else the rows drawn.
int dib_draw(platform::Dc* dc, const platform::DcRect& dest, platform::MemHandle dib, const platform::DcRect& src);

// A memory device context with a bitmap of the size (black at first).
platform::RasterDc* memdc_create(int width, int height);
// Reads the memory bitmap as 24-bit rows into the DIB's pixels, then
// deletes the context. False when the DIB is absent or smaller.
bool memdc_to_dib(platform::MemHandle dib, int width, int height, platform::RasterDc* dc);

// Red-cyan picture of a left and a right picture of one size: mode 0
// colour, 1 grey, any other a white picture. Null when a picture is
// absent, not 24-bit, or the two sizes differ.
platform::MemHandle dib_make_anaglyph(platform::MemHandle left, platform::MemHandle right, int mode);
