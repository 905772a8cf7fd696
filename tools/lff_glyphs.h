#pragma once
// Reads the double-byte glyphs of a LibreCAD font (".lff") that name their
// JIS X 0208 code: each glyph's lines cut into straight segments in the
// file's units (a 9-unit cell).

#include <istream>
#include <map>
#include <vector>

struct LffSegment {
  double x1, y1, x2, y2;
};

// Keyed by the JIS code (row << 8 | cell). Glyphs whose comment gives a
// single byte are left out. Bulges of arc vertices are read as straight
// chords. Throws std::runtime_error on a line it cannot read.
std::map<unsigned, std::vector<LffSegment>> read_lff_jis_glyphs(std::istream& in);
