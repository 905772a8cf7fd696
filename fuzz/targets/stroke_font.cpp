// Stroke-font files: a ".bin" single-byte font, and an ".idx" table with
// its ".dat" glyphs (the input split at its first byte's share).
#include <algorithm>
#include <cstdlib>
#include <span>

#include "figure2d/text/stroke_fonts.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  unsigned char* glyphs = nullptr;
  int length = 0;
  if (convert_bin_font(bytes, &glyphs, &length)) {
    StrokeFontRecord font{};
    font.data = glyphs;
    font.size = length;
    for (unsigned c = 0; c < 256; ++c) ank_glyph(&font, c);
  }
  std::free(glyphs);
  glyphs = nullptr;
  if (size == 0) return 0;
  const std::size_t cut = std::min<std::size_t>(size - 1, std::size_t{data[0]} * 16);
  if (join_idx_dat_font(bytes.subspan(1, cut), bytes.subspan(1 + cut), &glyphs, &length)) {
    StrokeFontRecord font{};
    font.data = glyphs;
    font.size = length;
    for (unsigned jis : {0x2121u, 0x3021u, 0x4E7Eu, 0x7426u, 0xFFFFu}) kanji_glyph(&font, jis);
  }
  std::free(glyphs);
  return 0;
}
