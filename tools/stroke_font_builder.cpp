// Builds the program's stroke font from a LibreCAD font: a 30-byte header
// (glyph-area base, cell and row range, a 1), one signed little-endian
// offset per row and cell (0 = no glyph) and the glyph area (a stroke count,
// then x1, y1, x2, y2 bytes per stroke in 1/194 of the cell, y upwards).
//
// usage: stroke_font_builder <font.lff> <output>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lff_glyphs.h"

namespace {

constexpr unsigned kLowCell = 0x21, kHighCell = 0x7E;
constexpr unsigned kLowRow = 0x21, kHighRow = 0x73;
constexpr unsigned kCells = kHighCell - kLowCell + 1;
constexpr unsigned kEntries = (kHighRow - kLowRow + 1) * kCells;
constexpr int kHeader = 30;
constexpr double kFileCell = 9.0;  // the LibreCAD cell
constexpr double kGlyphCell = 194.0;

void put_u32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

unsigned char to_byte(double c) {
  const double v = std::round(c * kGlyphCell / kFileCell);
  return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

std::vector<unsigned char> build_font(const std::map<unsigned, std::vector<LffSegment>>& glyphs) {
  // Offsets count from byte 29 + base, so the first glyph byte is offset 1.
  const std::uint32_t base = 4 * kEntries;
  std::vector<unsigned char> out(kHeader + base, 0);
  put_u32(out, 0, base);
  out[4] = kLowCell;
  out[5] = kHighCell;
  out[6] = kLowRow;
  out[7] = kHighRow;
  out[8] = 1;
  for (const auto& [jis, segments] : glyphs) {
    const unsigned row = jis >> 8, cell = jis & 0xFF;
    if (row < kLowRow || row > kHighRow || cell < kLowCell || cell > kHighCell || segments.empty()) continue;
    if (segments.size() > 255) throw std::runtime_error("glyph with more than 255 strokes");
    const std::size_t entry = (row - kLowRow) * kCells + (cell - kLowCell);
    put_u32(out, kHeader + 4 * entry, static_cast<std::uint32_t>(out.size() - (kHeader - 1) - base));
    out.push_back(static_cast<unsigned char>(segments.size()));
    for (const LffSegment& s : segments)
      for (double c : {s.x1, s.y1, s.x2, s.y2}) out.push_back(to_byte(c));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: stroke_font_builder <font.lff> <output>\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const std::vector<unsigned char> font = build_font(read_lff_jis_glyphs(in));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "stroke_font_builder: " << e.what() << "\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
