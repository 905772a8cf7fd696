#pragma once
// The program's built-in stroke font: a data file beside the program, read
// once into one process-wide block, and the glyph lookup on it. The font is
// loaded and read on the user-interface thread only.

#include <filesystem>
#include <string_view>

// The font's file name in the program's folder.
inline constexpr std::string_view kStrokeFontFileName = "JAPANESEFNT.tobfont";

// Room get_kanji_line may fill: 255 strokes of four values.
inline constexpr int kKanjiLineValues = 1020;

// Loads the font from the program's folder (the executable's) or from the
// given folder, once for the process: after a successful load every call
// returns the same block. A missing or damaged file (see
// stroke_font_check.h) is refused whole with the message "not find!"
// (caption "TOBFONT"); the result is then null.
const unsigned char* load_stroke_font();
const unsigned char* load_stroke_font(const std::filesystem::path& folder);

// The strokes of one character, given as two bytes (a Shift-JIS
// double-byte character) or one byte and a NUL (drawn through its
// full-width form): writes x1, y1, x2, y2 per stroke in cells of 1.0 into
// values (room for kKanjiLineValues) and returns the stroke count; 0 for a
// character without glyph; -1 outside the font's rows and cells or without
// a JIS code. Without a loaded font: -1, and the first such call of the run
// shows "get_kanji_line not find!" (caption "TOBFONT").
int get_kanji_line(const char* character, double* values);
