/*
 * Checks font bytes from the outside in: header, ranges, offset table, then each glyph with its
 * strokes. The order matters, since each read relies on bounds proved by the steps before it.
 */
#include "scene/text/stroke_font_check.h"

#include <cstdint>

namespace {

std::uint32_t u32_at(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

bool stroke_font_is_sound(std::span<const unsigned char> font) {
  const std::uint64_t size = font.size();
  if (size < kStrokeFontHeader) return false;
  const unsigned char* d = font.data();
  const unsigned low_cell = d[4], high_cell = d[5], low_row = d[6], high_row = d[7];
  if (low_cell > high_cell || low_row > high_row) return false;
  // Both ends count: rows 33 to 34 with cells 33 to 126 make 2 * 94 = 188 entries, a table of 752
  // bytes.
  const std::uint64_t entries = std::uint64_t{high_row - low_row + 1} * (high_cell - low_cell + 1);
  const std::uint64_t base = u32_at(d);
  // The table lies before the glyph area, and the area starts inside the font.
  if (4 * entries > base || kStrokeFontHeader + base > size) return false;
  for (std::uint64_t i = 0; i < entries; ++i) {
    const auto offset = static_cast<std::int32_t>(u32_at(d + kStrokeFontHeader + 4 * i));
    if (offset == 0) continue;
    if (offset < 0) return false;
    const std::uint64_t glyph = kStrokeFontHeader - 1 + base + static_cast<std::uint64_t>(offset);
    // The first test must come first, as it keeps d[glyph] in bounds. With base 400 and offset 1
    // the count lies at byte 430; a count of 3 then needs 443 bytes.
    if (glyph >= size || glyph + 1 + 4ull * d[glyph] > size) return false;
  }
  return true;
}
