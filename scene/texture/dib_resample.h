#pragma once
// DIBs in movable blocks stretched to texture sides, pixel by nearest
// pixel (as colour-on-colour stretching picks them), and copied into the
// container's bitmap record.

#include "lib3d/core/ofu_bitmap.h"
#include "platform/memory_blocks.h"

#include <cstdint>
#include <vector>

// A movable block holding the packed DIB bytes; null when refused.
platform::MemHandle DibBlockFromBytes(const std::vector<std::uint8_t>& packed);

// The DIB itself when both sides are texture sides already; otherwise a
// new DIB of those sides (same bit count) and the input is freed. Null
// (input freed) for a DIB that is not a 24- or 32-bit bottom-up DIB.
platform::MemHandle ResampleDibToTextureSides(platform::MemHandle dib);

// Resamples the DIB and copies its header and pixels into the bitmap; the
// DIB is freed. 0 for a null or unreadable DIB (bitmap untouched).
int DibIntoBitmap(platform::MemHandle dib, _OfuBitmap& bitmap);
