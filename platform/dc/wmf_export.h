#pragma once
// Standard Windows-metafile bytes from a recorded picture, for programs
// that read Windows metafiles (the clipboard's picture, saved .WMF files).
// Coordinates are cut to the format's 16-bit range; bitmap records are not
// carried.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/dc/metafile.h"

namespace platform {

struct WmfBounds {
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
  std::uint16_t units_per_inch = 1440;
};

// The metafile (header and records); with bounds, preceded by the
// placeable header that stand-alone .WMF files carry. Nothing when a
// record of the picture is cut short.
std::optional<std::vector<std::uint8_t>> wmf_bytes(const Metafile& picture,
                                                   const std::optional<WmfBounds>& bounds = std::nullopt);

}  // namespace platform
