#pragma once
// Stroke fonts: glyphs of straight strokes in a 194-unit cell, loaded from
// a folder of single-byte (".ank", ".bin") and one of double-byte (".fnt",
// ".idx" with ".dat") font files into one movable memory block.
//
// Glyph data in memory:
//  ank:   256 little-endian u16 glyph offsets (0 = none), then the glyphs;
//  kanji: u32 table size T, first/last column, first/last row, 22 unused
//         bytes, T/4 u32 entries (1-based position in the glyph area, 0 =
//         none), then the glyph area.
// A glyph is a stroke count n and n strokes of x1, y1, x2, y2 bytes.
// Every offset, entry and count comes from a file: lookups bound them by
// the data size, so a damaged font never reads outside its data.

#include <cstdint>
#include <span>

#include "figure2d/export.h"
#include "platform/memory_blocks.h"

constexpr int kStrokeFontsPerKind = 64;
constexpr int kGlyphCell = 194;

struct StrokeFontRecord {
  char file_name[512];
  unsigned char* data;  // heap glyph data, null when the file could not be read
  int size;             // bytes of data
};

struct StrokeFontBlock {
  char kanji_folder[512];
  int kanji_count;
  StrokeFontRecord* kanji[kStrokeFontsPerKind];
  char ank_folder[512];
  int ank_count;
  StrokeFontRecord* ank[kStrokeFontsPerKind];
};

struct Stroke {
  int x1, y1, x2, y2;
};

KOBUFIG_C platform::MemHandle tobfont_open();
KOBUFIG_C int tobfont_load_ank(platform::MemHandle block, const char* folder);
KOBUFIG_C int tobfont_load_kanji(platform::MemHandle block, const char* folder);
KOBUFIG_C int tobfont_close(platform::MemHandle block);

// Builds ank glyph data from the bytes of a ".bin" file; false (nothing
// written) for a file shorter than its offset tables.
KOBUFIG_API bool convert_bin_font(std::span<const unsigned char> file, unsigned char** data, int* size);
// Joins an ".idx" table and a ".dat" glyph area into kanji glyph data.
KOBUFIG_API bool join_idx_dat_font(std::span<const unsigned char> idx, std::span<const unsigned char> dat,
                                   unsigned char** data, int* size);

// The strokes of byte c in ank glyph data; empty when it has no glyph.
KOBUFIG_API std::span<const unsigned char> ank_glyph(const StrokeFontRecord* font, unsigned c);
// The table index of a JIS code in kanji glyph data; -1 outside its range.
KOBUFIG_API int kanji_glyph_index(const StrokeFontRecord* font, unsigned jis);
// The strokes of a JIS code in kanji glyph data; empty when it has none.
KOBUFIG_API std::span<const unsigned char> kanji_glyph(const StrokeFontRecord* font, unsigned jis);
// Stroke i of a glyph span (4 bytes each).
inline Stroke glyph_stroke(std::span<const unsigned char> glyph, int i) {
  const unsigned char* s = glyph.data() + 4 * i;
  return {s[0], s[1], s[2], s[3]};
}
inline int glyph_strokes(std::span<const unsigned char> glyph) { return static_cast<int>(glyph.size() / 4); }
