/*
 * Checks the built stroke font at three levels: its raw header and table against a count made by a
 * separate script, the soundness check at exact byte limits, and lookups of known characters
 * through the loaded font. The first two work on bytes read from the file and need no loaded font,
 * while the lookups use the fixture that loads it for the suite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/text/stroke_font.h"
#include "scene/text/stroke_font_check.h"
#include "stroke_font_fixture.h"
#include "tests/support/run_program.h"

namespace {

using stroke_font_test::put_u32;
using stroke_font_test::u32_at;
using stroke_font_test::built_font_bytes;
using stroke_font_test::LoadedFont;

// Rows 0x21 to 0x73 are 83 and cells 0x21 to 0x7E are 94, which makes 7802 entries.
constexpr int kEntries = 83 * 94;

TEST(BuiltStrokeFont, HoldsEveryStrokedGlyphAnIndependentReaderCounts) {
  const auto counted = test_support::run_program({"python3", KOBU_GLYPH_COUNT_SCRIPT, KOBU_KST32B_LFF});
  ASSERT_TRUE(counted && counted->exit_code == 0);
  const int expected = std::stoi(counted->out);
  EXPECT_GT(expected, 6000);

  const std::vector<unsigned char> font = built_font_bytes();
  ASSERT_GT(font.size(), 30u + 4 * kEntries);
  EXPECT_EQ(font[4], 0x21);
  EXPECT_EQ(font[5], 0x7E);
  EXPECT_EQ(font[6], 0x21);
  EXPECT_EQ(font[7], 0x73);
  EXPECT_EQ(font[8], 1);
  for (int i = 9; i < 30; ++i) EXPECT_EQ(font[i], 0) << "header byte " << i;
  int glyphs = 0;
  // An offset of zero marks a cell without a glyph, so the non-zero entries are the glyph count.
  for (int i = 0; i < kEntries; ++i) glyphs += u32_at(font, 30 + 4 * i) != 0;
  EXPECT_EQ(glyphs, expected);
  EXPECT_EQ(u32_at(font, 30), 0u) << "the full-width space has no glyph";
  EXPECT_TRUE(stroke_font_is_sound(font));
}

// Where the glyph of the last table entry starts, and its stroke count.
std::size_t last_glyph(const std::vector<unsigned char>& font) {
  std::uint32_t last = 0;
  for (int i = 0; i < kEntries; ++i) last = std::max(last, u32_at(font, 30 + 4 * i));
  // Offsets count from byte 29 + base, so the smallest non-zero offset, 1, means byte 30 + base.
  return 29 + u32_at(font, 0) + last;
}

TEST(StrokeFontCheck, AcceptsGlyphsUpToTheLastByteAndNoFurther) {
  std::vector<unsigned char> font = built_font_bytes();
  const std::size_t glyph = last_glyph(font);
  // One count byte and four bytes per stroke must reach exactly to the end; otherwise dropping the
  // last byte below might not cut into a glyph.
  ASSERT_EQ(glyph + 1 + 4 * font[glyph], font.size()) << "the last glyph ends the file";

  std::vector<unsigned char> shorter(font.begin(), font.end() - 1);
  EXPECT_FALSE(stroke_font_is_sound(shorter));

  // A glyph of no strokes in the last byte fits; one byte further does not.
  std::vector<unsigned char> empty_last = font;
  empty_last.push_back(0);
  // Entry 0, the full-width space, has no glyph of its own, so pointing it at the new last byte
  // disturbs no other character.
  put_u32(empty_last, 30, static_cast<std::uint32_t>(empty_last.size() - 1 - 29 - u32_at(font, 0)));
  EXPECT_TRUE(stroke_font_is_sound(empty_last));
  put_u32(empty_last, 30, u32_at(empty_last, 30) + 1);
  EXPECT_FALSE(stroke_font_is_sound(empty_last));

  // The table may end exactly where the glyph area begins.
  std::vector<unsigned char> tight = font;
  // With this base the lowest possible glyph start is 30 + 31208 = 31238, the first byte after the
  // table. One less would let a glyph start on the table's last byte.
  put_u32(tight, 0, 4 * kEntries);
  EXPECT_TRUE(stroke_font_is_sound(tight));
  put_u32(tight, 0, 4 * kEntries - 1);
  EXPECT_FALSE(stroke_font_is_sound(tight));
}

// The strokes of a character as bytes of the 194-unit cell.
std::vector<int> strokes_of(const std::string& character, int* count) {
  // Returns four values per stroke, rounded to whole cell units: 108 / 194 comes back as 108. A
  // count of -1 is passed on and gives an empty list.
  std::vector<double> values(kKanjiLineValues, -1.0);
  *count = get_kanji_line(character.c_str(), values.data());
  std::vector<int> bytes;
  for (int i = 0; i < 4 * std::max(*count, 0); ++i) bytes.push_back(static_cast<int>(values[i] * 194 + 0.5));
  return bytes;
}

using StrokeFontLookup = LoadedFont;

// A count of -1 means the character has no cell in the font, while 0 means a valid cell with
// nothing to draw. Coordinates can pass the cell's edge slightly, as the 195 in the letter A
// shows.
TEST_F(StrokeFontLookup, KnownGlyphs) {
  struct Case {
    const char* name;
    std::string character;
    int count;
    std::vector<int> first_strokes;  // as many values as given
  } cases[] = {
      {"ichi", "\x88\xEA", 1, {0, 108, 182, 108}},
      {"ni", "\x93\xF1", 2, {0, 41, 189, 41, 27, 168, 162, 168}},
      {"kuchi", "\x8C\xFB", 4, {}},
      {"full-width A", "\x82\x60", 3, {7, 13, 94, 195}},
      {"single-byte A", "A", 3, {7, 13, 94, 195}},
      {"single-byte kana", "\xB1", 0, {}},
      {"full-width space", "\x81\x40", 0, {}},
      {"single-byte blank", " ", 0, {}},
      {"beyond the rows", "\xFA\x57", -1, {}},
      {"lone lead byte", "\x88", -1, {}},
      {"first cell past the last row", "\xEA\x9F", -1, {}},
      {"no JIS code", "\x81\x7F", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int count = 0;
    const std::vector<int> bytes = strokes_of(c.character, &count);
    if (c.character == "\xB1") {
      // Half-width katakana A is drawn through its full-width form.
      int full = 0;
      // Compared with the full-width lookup instead of fixed numbers; the 0 in this row of the
      // table isn't used.
      EXPECT_EQ(bytes, strokes_of("\x83\x41", &full));
      EXPECT_GT(count, 0);
      continue;
    }
    EXPECT_EQ(count, c.count);
    // Has to stop the test here, since the slice below would otherwise read past the end of a
    // shorter list.
    ASSERT_GE(bytes.size(), c.first_strokes.size());
    EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + c.first_strokes.size()), c.first_strokes);
  }
  int last_cell = -1;
  // The neighbour of the refused "\xEA\x9F" case: together they pin the exact end of the table.
  strokes_of("\xEA\x9E", &last_cell);  // JIS 0x737E, the last row's last cell
  EXPECT_GE(last_cell, 0);
}

}  // namespace
