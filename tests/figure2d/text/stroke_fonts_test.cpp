/*
 * Loads stroke fonts from test folders, reads glyphs out of them and links them to the font slots
 * of a figure. A font block is reached through a handle: it is opened, loaded, then locked to get
 * a pointer, and unlocked before it is closed. Glyph lookups return a span that is empty when a
 * character has no usable data, which is how damaged fonts are handled too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figure2d/core/figure_handle.h"
#include "figure2d/settings/named_commands.h"
#include "figure2d/text/stroke_fonts.h"
#include "open_figure.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kFonts = KOBU_TEST_DATA_DIR "/figure2d/fonts/";

// A stroke-font block loaded from the test folders, closed at the end.
class LoadedFonts {
 public:
  // Both loads go through the handle and come before the lock, so the pointer refers to the
  // finished block.
  LoadedFonts(const std::string& ank, const std::string& kanji) : handle_(tobfont_open()) {
    EXPECT_EQ(tobfont_load_ank(handle_, (kFonts + ank).c_str()), 0);
    EXPECT_EQ(tobfont_load_kanji(handle_, (kFonts + kanji).c_str()), 0);
    block_ = static_cast<StrokeFontBlock*>(tobfont_lock(handle_));
  }
  ~LoadedFonts() {
    tobfont_unlock(handle_);
    EXPECT_EQ(tobfont_close(handle_), 1);
  }
  StrokeFontBlock* operator->() const { return block_; }
  platform::MemHandle handle() const { return handle_; }

 private:
  platform::MemHandle handle_;
  StrokeFontBlock* block_;
};

// Flattens a glyph into x1, y1, x2, y2 for each stroke, so that it can be compared with a plain
// list.
std::vector<int> strokes_of(std::span<const unsigned char> glyph) {
  std::vector<int> out;
  for (int i = 0; i < glyph_strokes(glyph); ++i) {
    const Stroke s = glyph_stroke(glyph, i);
    out.insert(out.end(), {s.x1, s.y1, s.x2, s.y2});
  }
  return out;
}

}  // namespace

TEST(StrokeFonts, LoadsAnkFilesThenBinFilesOfAFolder) {
  LoadedFonts fonts("ank/", "kanji/");
  ASSERT_EQ(fonts->ank_count, 3);
  EXPECT_STREQ(fonts->ank[0]->file_name, "diag.ank");
  EXPECT_STREQ(fonts->ank[1]->file_name, "post.ank");
  EXPECT_STREQ(fonts->ank[2]->file_name, "old.bin");  // converted files last
  EXPECT_EQ(strokes_of(ank_glyph(fonts->ank[0], 'A')), (std::vector<int>{0, 0, 194, 194}));
  EXPECT_TRUE(ank_glyph(fonts->ank[0], 'Z').empty());
  EXPECT_EQ(strokes_of(ank_glyph(fonts->ank[2], 'A')), (std::vector<int>{0, 97, 194, 97}));
  EXPECT_EQ(strokes_of(ank_glyph(fonts->ank[2], 0xB1)), (std::vector<int>{97, 0, 97, 194}));
  ASSERT_EQ(fonts->kanji_count, 2);
  EXPECT_STREQ(fonts->kanji[0]->file_name, "small.fnt");
  EXPECT_STREQ(fonts->kanji[1]->file_name, "full.idx");
  EXPECT_EQ(strokes_of(kanji_glyph(fonts->kanji[0], 0x3021)), (std::vector<int>{0, 0, 194, 194}));
  EXPECT_TRUE(kanji_glyph(fonts->kanji[0], 0x3022).empty());  // entry 0
  EXPECT_EQ(kanji_glyph_index(fonts->kanji[0], 0x3121), -1);    // beyond the last row
  // Rows and cells start at 0x21 and a row has 94 cells: (0x24 - 0x21) * 94 + 0 = 282.
  EXPECT_EQ(kanji_glyph_index(fonts->kanji[1], 0x2421), 282);
  EXPECT_EQ(strokes_of(kanji_glyph(fonts->kanji[1], 0x2421)), (std::vector<int>{97, 0, 97, 194}));
  // The table part is 94 * 94 entries of four bytes, which makes 35344.
  EXPECT_EQ(fonts->kanji[1]->size, 30 + 35344 + 5 + 128);
}

TEST(StrokeFonts, BinConversionMovesOffsetsIntoTheAnkTable) {
  std::vector<unsigned char> file(400, 0);
  // The source table has two-byte entries beginning at code 0x1F, so "A" is at 2 * (0x41 - 0x1F) =
  // 68. Codes 0x80 to 0x9F are left out, which is why the katakana entry below subtracts 0x3F.
  file[68] = 300 & 0xFF;  // entry of "A"
  file[69] = 300 >> 8;
  file[2 * (0xA1 - 0x3F)] = 77;  // a katakana entry
  file[380] = 9;
  unsigned char* data = nullptr;
  int size = 0;
  ASSERT_TRUE(convert_bin_font(file, &data, &size));
  // The table grows from 322 bytes to 512, one entry for each of 256 codes, adding 190 bytes.
  EXPECT_EQ(size, 400 + 190);
  // Stored offsets rise by 192, so 300 becomes 492 and 77 becomes 269.
  EXPECT_EQ(data[2 * 'A'] | data[2 * 'A' + 1] << 8, 492);
  EXPECT_EQ(data[2 * 0xA1] | data[2 * 0xA1 + 1] << 8, 77 + 192);
  EXPECT_EQ(data[380 + 190], 9);  // glyph bytes keep their place relative to the table
  for (int c : {0x00, 0x1F, 0x80, 0x9F, 0xE0, 0xFF}) EXPECT_EQ(data[2 * c] | data[2 * c + 1], 0) << c;
  std::free(data);
  // The source table alone needs 322 bytes, so 321 are refused.
  EXPECT_FALSE(convert_bin_font(std::span<const unsigned char>(file.data(), 321), &data, &size));
}

TEST(StrokeFonts, DamagedFontsNeverReadOutsideTheirData) {
  LoadedFonts fonts("damaged/", "damaged/");
  ASSERT_EQ(fonts->ank_count, 2);  // bad.ank, short.bin
  // A font that cannot be used keeps its record, and only its data pointer is null.
  EXPECT_EQ(fonts->ank[1]->data, nullptr);  // too short for its tables
  EXPECT_TRUE(ank_glyph(fonts->ank[0], 'B').empty());  // offset beyond the end
  EXPECT_EQ(glyph_strokes(ank_glyph(fonts->ank[0], 'A')), 1);  // 200 strokes cut to the 1 there is room for
  ASSERT_EQ(fonts->kanji_count, 2);
  EXPECT_EQ(fonts->kanji[0]->data, nullptr);  // lonely.idx: no .dat
  EXPECT_EQ(fonts->kanji[1]->data, nullptr);  // wrong.idx: not a full table
  // Built by hand on the stack to reach the lookup's own bounds checks without going through a
  // loader.
  StrokeFontRecord forged{};
  unsigned char header[34] = {0xFF, 0xFF, 0xFF, 0x7F, 33, 126, 33, 126};  // table size far past the data
  // The entries begin at byte 30 with four bytes each, so 34 bytes hold just the entry for 0x2121.
  // The one for 0x2122 would start at byte 34, where the data ends.
  header[30] = 1;
  forged.data = header;
  forged.size = sizeof header;
  EXPECT_TRUE(kanji_glyph(&forged, 0x2121).empty());
  EXPECT_TRUE(kanji_glyph(&forged, 0x2122).empty());  // entry beyond the data
}

TEST(StrokeFonts, LimitsAndLifeCycle) {
  test_support::TempDir dir;
  std::string bytes(600, '\0');
  // Two files more than the 64 a block can take; loading still reports success and ignores the
  // rest.
  for (int i = 0; i < 66; ++i) dir.write("many/f" + std::to_string(100 + i) + ".ank", bytes);
  platform::MemHandle handle = tobfont_open();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(tobfont_load_ank(handle, (dir.path().string() + "/many/").c_str()), 0);
  auto* block = static_cast<StrokeFontBlock*>(tobfont_lock(handle));
  EXPECT_EQ(block->ank_count, 64);
  tobfont_unlock(handle);
  // The folder does not exist. That counts as an empty load, and the 64 earlier fonts are gone
  // afterwards.
  EXPECT_EQ(tobfont_load_ank(handle, (dir.path().string() + "/none/").c_str()), 0);  // reloading replaces
  // The pointer is fetched anew after loading, since the earlier one was given up with the unlock.
  block = static_cast<StrokeFontBlock*>(tobfont_lock(handle));
  EXPECT_EQ(block->ank_count, 0);
  tobfont_unlock(handle);
  EXPECT_EQ(tobfont_close(handle), 1);
  EXPECT_EQ(tobfont_close(nullptr), 0);
  EXPECT_EQ(tobfont_load_ank(handle, "x"), 1);  // a closed block does not lock
  EXPECT_EQ(tobfont_close(handle), 0);
}

TEST(StrokeFonts, FontSlotsLinkToLoadedFontsByFileName) {
  LoadedFonts fonts("ank/", "kanji/");
  OpenFigure fig;
  EXPECT_EQ(xtob_set_string(fig.get(), "ank", 2, "DIAG.ank"), 1);  // no block linked yet
  // The kind follows from the file name alone, so it is set before a font block is known.
  EXPECT_EQ(fig->ank.kind[2], kAnkStrokeFont);
  EXPECT_EQ(fig->ank.link[2], nullptr);
  ASSERT_NE(riru_link_tobfont(fig.handle(), fonts.handle(), "LINK"), nullptr);
  xtob_set_string(fig.get(), "TEXTfont", 3, "SMALL.FNT");
  xtob_set_string(fig.get(), "kanji", 4, "Small.Fnt");  // mixed case is no font-file name
  xtob_set_string(fig.get(), "ank", 5, "x.idx");
  xtob_function(fig.get(), "settexttype", 0, nullptr);  // unknown: nothing derived
  // Looks up the stored names in the linked block. Slots named before the link, such as slot 2,
  // get their font here, and DIAG.ank finds diag.ank because case is ignored.
  EXPECT_EQ(xtob_function(fig.get(), "setfonttype", 0, nullptr), 0);
  EXPECT_EQ(fig->ank.link[2], fonts->ank[0]);
  EXPECT_EQ(fig->kanji.kind[3], kKanjiStrokeFont);
  EXPECT_EQ(fig->kanji.link[3], fonts->kanji[0]);
  EXPECT_EQ(fig->kanji.kind[4], kWindowsFont);
  // The extension decides the kind even in the single-byte table, and the link stays null because
  // no loaded font is called x.idx.
  EXPECT_EQ(fig->ank.kind[5], kKanjiStrokeFont);
  EXPECT_EQ(fig->ank.link[5], nullptr);
  fig->linked_font = nullptr;  // the test's block outlives the figure's link
  // Gives back the lock that linking took on the font block, before LoadedFonts unlocks and closes
  // it.
  platform::mem_unlock(fonts.handle());
}
