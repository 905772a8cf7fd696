/*
 * Reads and writes context settings through a text key, an index and a double. A key resolves to a
 * view of a field, which brings its own index limits, conversion and write permission; the
 * single-value, array, fill and search calls then work through such views. A refused get returns
 * 0.0, which looks the same as a stored zero, whereas set and array calls report refusal with a
 * separate 0.
 */
#include <gtest/gtest.h>

#include "figure2d/settings/named_values.h"
#include "open_figure.h"

TEST(NamedValues, KeysMatchWholeNamesWithoutCase) {
  OpenFigure fig;
  EXPECT_EQ(xtob_get_val(fig.get(), "PEN_COLOR", 5), 0xFFFF00);
  EXPECT_EQ(xtob_get_val(fig.get(), "Pen_Color", 10), 0x000080);
  // Neither a shortened name nor one with a digit added is accepted; the element is chosen by the
  // index argument.
  EXPECT_EQ(resolve_named_value(fig.get(), "pen_colo"), 0);
  EXPECT_EQ(resolve_named_value(fig.get(), "pen_color1"), 0);
  EXPECT_EQ(resolve_named_value(fig.get(), nullptr), 0);
  EXPECT_EQ(xtob_set_val(fig.get(), "no_such_key", 0, 1.0), 0);
  EXPECT_EQ(xtob_get_val(fig.get(), "no_such_key", 0), 0.0);
  EXPECT_EQ(xtob_search_array(fig.get(), "no_such_key", 0.0, 0, 1), -1);
}

TEST(NamedValues, LineStyleDataTakesANumber) {
  OpenFigure fig;
  // Without a number the key means row 0. A blank before the number is allowed, and rows end at 8.
  EXPECT_EQ(xtob_get_val(fig.get(), "line_style_data", 0), 0.0);
  EXPECT_EQ(xtob_get_val(fig.get(), "LINE_STYLE_DATA2", 0), 4.0);
  EXPECT_EQ(xtob_get_val(fig.get(), "line_style_data 8", 0), 12.0);
  EXPECT_EQ(resolve_named_value(fig.get(), "line_style_data9"), 0);
  EXPECT_EQ(resolve_named_value(fig.get(), "line_style_data-1"), 0);
  EXPECT_EQ(xtob_set_val(fig.get(), "line_style_data3", 15, 2.5), 1);
  EXPECT_EQ(fig->line_style_data[3][15], 2.5);
  // A row has 16 values, so 15 is its last index.
  EXPECT_EQ(xtob_set_val(fig.get(), "line_style_data3", 16, 2.5), 0);
}

TEST(NamedValues, ColumnViewsKeepTheOtherBits) {
  OpenFigure fig;
  // The c1h view covers bits 8 to 15 and c1l covers bits 0 to 7. Writing 6 turns 05 into 06, and
  // writing 300, which is 0x12C, stores only 2C.
  fig->c1[7] = 0x12340501;
  EXPECT_EQ(xtob_set_val(fig.get(), "c1h", 7, 6.0), 1);
  EXPECT_EQ(fig->c1[7], 0x12340601);
  EXPECT_EQ(xtob_set_val(fig.get(), "C1L", 7, 300.0), 1);  // low 8 bits of 300
  EXPECT_EQ(fig->c1[7], 0x1234062C);
  fig->c2[3] = 0x7FFF0000;
  // The c2c view is the low 16 bits, read as signed: 70000 - 65536 = 4464, and -1 comes back as
  // -1. The upper half stays 0x7FFF.
  EXPECT_EQ(xtob_set_val(fig.get(), "c2c", 3, 70000.0), 1);
  EXPECT_EQ(xtob_get_val(fig.get(), "c2c", 3), 4464.0);
  EXPECT_EQ(fig->c2[3], 0x7FFF0000 | 4464);
  xtob_set_val(fig.get(), "c2c", 3, -1.0);
  EXPECT_EQ(xtob_get_val(fig.get(), "c2c", 3), -1.0);
  // Index mat is itself a valid slot, so the column holds mat + 1 values.
  EXPECT_EQ(xtob_set_val(fig.get(), "c4", fig->mat, 9.0), 1);
  EXPECT_EQ(xtob_set_val(fig.get(), "c4", fig->mat + 1, 9.0), 0);  // outside the column
  EXPECT_EQ(xtob_set_val(fig.get(), "c4", -1, 9.0), 0);
}

TEST(NamedValues, IntsTruncateAndAliasesShareASetting) {
  OpenFigure fig;
  // Conversion cuts towards zero, so 2.9 gives 2 and -2.9 gives -2. A value too large for an int
  // is held at the maximum.
  xtob_set_val(fig.get(), "disp_mode", 0, 2.9);
  EXPECT_EQ(fig->disp_mode, 2);
  xtob_set_val(fig.get(), "disp_mode", 0, -2.9);
  EXPECT_EQ(fig->disp_mode, -2);
  xtob_set_val(fig.get(), "disp_mode", 0, 1e30);
  EXPECT_EQ(fig->disp_mode, INT32_MAX);
  xtob_set_val(fig.get(), "pen_width_mili_black", 4, 0.35);
  EXPECT_EQ(xtob_get_val(fig.get(), "pen_width_mili", 4), 0.35);
  xtob_set_val(fig.get(), "real_draw", 0, 1);
  EXPECT_EQ(xtob_get_val(fig.get(), "line_style_print_switch", 0), 1.0);
  // Ties a key to the field it must reach, so a key wired to a neighbouring field is noticed.
  struct Case {
    const char* key;
    const int* field;
  } own[] = {{"back_color", reinterpret_cast<const int*>(&fig->back_color)},
             {"pen_white_width_sw", &fig->pen_white_width_sw},
             {"meta_type", &fig->meta_type},
             {"lock_paint_same_color_sw", &fig->lock_paint_same_color_sw},
             {"image_enable", &fig->image_enable},
             {"text_back", &fig->kanji.back[0]},
             {"ank_res", &fig->ank.res[0]}};
  for (const Case& c : own) {
    EXPECT_EQ(xtob_set_val(fig.get(), c.key, 0, 77.0), 1) << c.key;
    EXPECT_EQ(*c.field, 77) << c.key;
  }
}

TEST(NamedValues, CapacityIsReadOnlyAndIndicesBounded) {
  OpenFigure fig;
  EXPECT_EQ(xtob_get_val(fig.get(), "max", 0), 3000.0);
  EXPECT_EQ(xtob_get_val(fig.get(), "mau", 0), 3500.0);
  EXPECT_EQ(xtob_get_val(fig.get(), "mat", 0), 4500.0);
  // These limits bound the indices of the store columns, so raising one through a key would let
  // later writes run past the memory.
  for (const char* key : {"max", "mau", "mat"}) {
    EXPECT_EQ(xtob_set_val(fig.get(), key, 0, 1e9), 0) << key;
    EXPECT_EQ(xtob_init_array(fig.get(), key, 1.0, 0, 0), 0) << key;
  }
  EXPECT_EQ(fig->max, 3000);
  EXPECT_EQ(xtob_get_val(fig.get(), "back_color", 1), 0.0);
  EXPECT_EQ(xtob_set_val(fig.get(), "disp_layer", 256, 0.0), 0);
  double out[4] = {};
  // A range that runs past the table is refused as a whole, while a range whose end lies before
  // its start succeeds and copies nothing.
  EXPECT_EQ(xtob_get_array(fig.get(), "pen_width", out, 14, 17), 0);
  EXPECT_EQ(xtob_get_array(fig.get(), "pen_width", out, 5, 4), 1);  // empty range
  EXPECT_EQ(xtob_get_val(fig.get(), "mem", 1), 5.0);
  // Index 512 is the last one accepted for this table.
  EXPECT_EQ(xtob_set_val(fig.get(), "mem", 512, 3.0), 1);
  EXPECT_EQ(xtob_set_val(fig.get(), "mem", 513, 3.0), 0);
}

TEST(NamedValues, ArraysCopyFillAndSearch) {
  OpenFigure fig;
  const double in[3] = {3, 4, 5};
  // Both ends of a range are included, so 10 to 12 takes three values.
  EXPECT_EQ(xtob_set_array(fig.get(), "disp_layer", in, 10, 12), 1);
  double out[3] = {};
  EXPECT_EQ(xtob_get_array(fig.get(), "disp_layer", out, 10, 12), 1);
  EXPECT_EQ(out[2], 5.0);
  EXPECT_EQ(xtob_init_array(fig.get(), "lock_layer", 1.0, 0, 255), 1);
  EXPECT_EQ(fig->lock_layer[255], 1);
  // An end of -1 searches to the last element. The value 4 was written to layer 11.
  EXPECT_EQ(xtob_search_array(fig.get(), "disp_layer", 4.0, 0, -1), 11);
  EXPECT_EQ(xtob_search_array(fig.get(), "disp_layer", 4.0, 12, -1), -1);
  // The kind byte of c1 searched to mat finds the first double-byte text.
  fig->c1[0] = kKindLine << 8;
  fig->c1[1] = kKindKanji << 8 | 3;
  fig->c1[2] = kEndMarker;
  // Slot 4000 lies beyond the end marker in slot 2 and is still found, so the search goes by the
  // view's range and not by the marker.
  fig->c1[4000] = kKindKanji << 8;
  EXPECT_EQ(xtob_search_array(fig.get(), "c1h", 6.0, 0, -1), 1);
  EXPECT_EQ(xtob_search_array(fig.get(), "c1h", 6.0, 2, -1), 4000);
  EXPECT_EQ(xtob_search_array(fig.get(), "c1h", -1.0, 0, -1), 2);  // the end marker's byte, signed
}
