#pragma once
// Soundness of stroke-font bytes before the program trusts them: the
// header's ranges, the offset table and every glyph with its strokes must
// lie inside the bytes.
//
// Layout (little-endian): u32 glyph-area base H; lowest and highest cell;
// lowest and highest row; 22 further bytes; from byte 30 one signed u32 per
// row and cell in row-major order (0 = no glyph); a glyph at byte
// 29 + H + offset: a stroke count n, then n strokes of x1, y1, x2, y2 bytes.

#include <span>

constexpr int kStrokeFontHeader = 30;

// False for bytes that are not a whole font: too short for the header or
// the table, reversed ranges, a table reaching into the glyph area, a base
// past the end, negative offsets, glyphs or strokes past the end.
bool stroke_font_is_sound(std::span<const unsigned char> font);
