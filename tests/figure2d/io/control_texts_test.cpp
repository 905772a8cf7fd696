/*
 * Checks settings that travel inside a figure as specially keyed texts, and the layer names kept
 * in a file beside the drawing. Texts are laid slot after slot and closed with an end marker
 * before reading, which applies the keyed ones to the context and removes them from the store.
 * Writing goes the other way and needs a free group and layer for its texts. The layer file tests
 * write a file, compare its bytes, and read a deliberately untidy one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/io/control_text_read.h"
#include "figure2d/io/control_text_write.h"
#include "figure2d/io/layer_file.h"
#include "io_fixtures.h"
#include "open_figure.h"
#include "tests/support/temp_dir.h"

TEST(ControlTexts, ReadingAppliesAndDeletesOnlyKeyedTexts) {
  OpenFigure fig;
  // The key matches in lower case, and commas and blanks both separate values.
  int s = lay_text(fig.get(), 0, "<~pencolor= 1, 2 -1");
  s = lay_text(fig.get(), s, "<~PenColorX 7");  // not the key: an ordinary text
  s = lay_text(fig.get(), s, "&ZAR.LayCol& 3 255 128 0");
  s = lay_text(fig.get(), s, "&ZAR.LayCol& 4 -2");
  s = lay_text(fig.get(), s, "<~LayerName=0A504C414E");
  s = lay_text(fig.get(), s, "<~LineStyle 5 1.0 2.0 0.5");
  // lay_text returns the next free slot; the end marker has to be set there by hand so that
  // reading knows where to stop.
  fig->c1[s] = kEnd;
  ASSERT_EQ(read_control_texts(fig.get(), 0, 1), 1);
  EXPECT_EQ(fig->settings_found, 1);
  EXPECT_EQ(fig->pen_color[0], 1u);
  EXPECT_EQ(fig->pen_color[1], 2u);
  // The third value, -1, selects the default colour, while the fourth, not given at all, becomes
  // 0.
  EXPECT_EQ(fig->pen_color[2], fig->default_color[2]);
  EXPECT_EQ(fig->pen_color[3], 0u);
  // Red goes into the lowest byte: 255, 128, 0 become 0xFF, 0x80 shifted by 8, and 0. A single
  // value such as -2 is stored as it is.
  EXPECT_EQ(fig->paint_layer_color[3], 0x000080FF);
  EXPECT_EQ(fig->paint_layer_color[4], -2);
  EXPECT_EQ(fig->paint_layer_color[5], -1);
  // The first two hex digits, 0A, are layer 10; the rest are the character codes of the name.
  EXPECT_STREQ(fig->layer_names[10], "PLAN");
  // Three values were given for style 5; the next three entries go on alternating 2.0 and 0.5, and
  // the last is 0.
  const double style[] = {1.0, 2.0, 0.5, 2.0, 0.5, 2.0, 0};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(fig->line_style_data[5][k], style[k]) << k;
  // Only the ordinary text is left, packed to slot 0.
  char text[64];
  xtob_getchar(fig.get(), 0, text, sizeof text);
  EXPECT_STREQ(text, "<~PenColorX 7");
  // The remaining text takes slots 0 to 4, so the end moved down to 5.
  EXPECT_EQ(fig->end_index, 5);
}

TEST(ControlTexts, RemovingWithoutApplying) {
  OpenFigure fig;
  fig->paint_layer_color[3] = 9;
  int s = lay_text(fig.get(), 0, "&ZAR.LayCol& 3 255 128 0");
  fig->c1[s] = kEnd;
  // With -1 the keyed text is deleted but not applied: the 9 set above stays and the end marker
  // moves to slot 0.
  read_control_texts(fig.get(), 0, -1);
  EXPECT_EQ(fig->paint_layer_color[3], 9);
  EXPECT_EQ(fig->c1[0], kEnd);
}

TEST(ControlTexts, WildValuesStayInTheirFields) {
  OpenFigure fig;
  // A layer number outside 0..255 changes nothing.
  EXPECT_TRUE(apply_control_text(fig.get(), "&ZAR.LayCol& 999 1 2 3", true));
  // The result is still true, since the key is recognised even if its layer number is rejected.
  EXPECT_TRUE(apply_control_text(fig.get(), "&ZAR.LayCol& -5 1 2 3", true));
  // 40 font bytes: the face keeps its terminating NUL.
  std::string font = "<~KanjiFont= 20";
  for (int k = 0; k < 40; ++k) font += " 65";
  EXPECT_TRUE(apply_control_text(fig.get(), font.c_str(), true));
  // Of the 40 characters 31 are kept, leaving the last byte of a 32-byte face for the NUL.
  EXPECT_EQ(std::strlen(fig->kanji.face[0]), 31u);  // slot 20 goes to slot 0
  // A last-drawing value longer than its 255 bytes is cut.
  EXPECT_TRUE(apply_control_text(fig.get(), ("<~LastZMN=" + std::string(1000, 'A')).c_str(), true));
  EXPECT_EQ(std::strlen(fig->last_drawing), 255u);
  int before = fig->white_pen_mode = 3;
  // Sixteen widths are given; the last, -9, is raised to -1 in entry 15, and white_pen_mode must
  // keep its 3.
  EXPECT_TRUE(apply_control_text(fig.get(), "<~LineWidthWhite= 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 -9", true));
  EXPECT_EQ(fig->white_pen_mode, before);
  EXPECT_EQ(fig->pen_width_dot_white[15], -1);
}

TEST(ControlTexts, WrittenTextsTakeTheLowestFreeNumbersFromTwo) {
  // An empty figure: group 2 is free, and a negative layer asks for the
  // lowest free layer from 2.
  OpenFigure fig;
  write_control_texts(fig.get(), 0, -1);
  ASSERT_GE(slot_code(fig.get(), 0), 0);
  // The layer is in the low 8 bits of c1 and the group in the low 16 bits of c2.
  EXPECT_EQ(fig->c1[0] & 0xFF, 2);
  EXPECT_EQ(fig->c2[0] & 0xFFFF, 2);
  // With group 2 and layer 2 taken, the next free numbers are 3.
  OpenFigure used;
  int s = lay_text(used.get(), 0, "taken");
  // Clears just the layer bits before setting 2, so the rest of the code word, which marks the
  // slot as a text, survives.
  used->c1[0] = (used->c1[0] & ~0xFF) | 2;
  used->c2[0] = (used->c2[0] & ~0xFFFF) | 2;
  used->c1[s] = kEnd;
  // Writing begins at the old end marker, yet the numbers used by the text before it must be seen
  // as taken.
  write_control_texts(used.get(), s, -1);
  EXPECT_EQ(used->c1[s] & 0xFF, 3);
  EXPECT_EQ(used->c2[s] & 0xFFFF, 3);
}

TEST(ControlTexts, HexValueTakesUpToEightDigits) {
  // Arguments are the text, the first position and the number of digits: two digits from position
  // 2 are "50".
  EXPECT_EQ(hex_value("0A504C", 2, 2), 0x50);
  EXPECT_EQ(hex_value("zz7f", 0, 4), 0x7F);  // other characters count 0
  EXPECT_EQ(hex_value("7FFFFFFF", 0, 8), 0x7FFFFFFF);
  // Eight digits fill all 32 bits, so values from 80000000 up come out negative.
  EXPECT_EQ(hex_value("FFFFFFFF", 0, 8), -1);
  EXPECT_EQ(hex_value("80000000", 0, 8), static_cast<int>(0x80000000u));
  EXPECT_EQ(hex_value("AB", 1, 8), 0xB);  // the text's end stops the digits
}

TEST(LayerFile, WriteExactAndReadLeniently) {
  test_support::TempDir dir;
  OpenFigure fig;
  xtob_set_layer_name(fig.get(), 3, "North wing");
  // The drawing's path is passed in; its extension is replaced by LAY for the layer file.
  const std::string mpw = (dir.path() / "plan.MPW").string();
  EXPECT_EQ(riru_write_layer_file(fig.handle(), mpw.c_str()), 1);
  EXPECT_EQ(file_bytes(dir.path() / "plan.LAY"), "[Layer]\r\n3=\"North wing\"\r\n");

  // Covers a name before the first section, a section in other letter case, blanks around "=", a
  // name without quotes, a number above 255, a foreign section, and a second layer section that
  // must still be read.
  dir.write("other.LAY",
            "7=Before\r\n[layer]\r\n3 = \"North wing\"\r\n\r\njunk\r\n12 = Stairs\r\n300=x\r\n[Other]\r\n5=no\r\n"
            "[LAYER]\r\n2=\"Two\"\r\n");
  OpenFigure read;
  xtob_set_layer_name(read.get(), 9, "kept");
  xtob_set_layer_name(read.get(), 0, "ground");
  EXPECT_EQ(riru_read_layer_file(read.handle(), (dir.path() / "other.mpw").string().c_str(), 0), 1);
  EXPECT_STREQ(read->layer_names[3], "North wing");
  EXPECT_STREQ(read->layer_names[12], "Stairs");
  EXPECT_STREQ(read->layer_names[2], "Two");
  // With a last argument of 0, names the file does not mention stay; the call with 1 below clears
  // them.
  EXPECT_STREQ(read->layer_names[9], "kept");
  EXPECT_STREQ(read->layer_names[0], "ground");  // blank and "=" -less lines name no layer
  EXPECT_TRUE(read->layer_names[7] == nullptr || read->layer_names[7][0] == '\0');
  EXPECT_TRUE(read->layer_names[5] == nullptr || read->layer_names[5][0] == '\0');
  EXPECT_EQ(riru_read_layer_file(read.handle(), (dir.path() / "other.mpw").string().c_str(), 1), 1);
  EXPECT_EQ(read->layer_names[9][0], '\0');
  EXPECT_EQ(read->layer_color[0], -1);

  // No names: the file goes away.
  OpenFigure empty;
  // Relies on the plan.LAY written at the start of this test: with no names to save, the call
  // returns 0 and deletes it, so the read that follows also gives 0.
  EXPECT_EQ(riru_write_layer_file(empty.handle(), mpw.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "plan.LAY"));
  EXPECT_EQ(riru_read_layer_file(empty.handle(), mpw.c_str(), 1), 0);
}
