/*
 * Exercises the calls that drive a figure by text keys, along with the font, file-name, pen-width
 * and copy routines that share its context. The tests set context fields directly, make a call,
 * then read the fields back, so they depend on where each setting is stored as well as on the
 * returned value. Return conventions differ between calls: some answer 1 for success, others 0 or
 * a stack index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/settings/figure_copy.h"
#include "figure2d/settings/open_file_name.h"
#include "figure2d/settings/named_commands.h"
#include "figure2d/text/text_layout.h"
#include "open_figure.h"
#include "platform/dc/raster_dc.h"

TEST(NamedCommands, LayerStackPushesTenCopiesAndPopsThem) {
  OpenFigure fig;
  for (int i = 0; i < 10; ++i) {
    // Each push saves a different value for layer 3, so the pops below can show which copy came
    // back.
    fig->disp_layer[3] = i;
    EXPECT_EQ(xtob_function(fig.get(), i == 0 ? "pushlayer" : "PushLayer", 0, nullptr), i);
  }
  // The stack holds ten copies, with indices 0 to 9. A further push leaves the top at 9.
  EXPECT_EQ(xtob_function(fig.get(), "PushLayer", 0, nullptr), 9);
  fig->disp_layer[3] = 42;
  // A pop restores the top copy and returns the index below it: the first gives back the value 9
  // and returns 8, the tenth gives back 0 and returns -1.
  for (int i = 8; i >= -1; --i) {
    EXPECT_EQ(xtob_function(fig.get(), "PopLayer", 0, nullptr), i);
    EXPECT_EQ(fig->disp_layer[3], i + 1);
  }
  // Popping an empty stack leaves the layers as they are. Its -1 is also what an unknown or null
  // command returns.
  EXPECT_EQ(xtob_function(fig.get(), "PopLayer", 0, nullptr), -1);
  EXPECT_EQ(fig->disp_layer[3], 0);
  EXPECT_EQ(xtob_function(fig.get(), "Push", 0, nullptr), -1.0);
  EXPECT_EQ(xtob_function(fig.get(), nullptr, 0, nullptr), -1.0);
}

TEST(NamedCommands, LayerSwitchesAndPens) {
  OpenFigure fig;
  EXPECT_EQ(xtob_function(fig.get(), "AllLayerOff", 0, nullptr), 0);
  EXPECT_EQ(fig->disp_layer[200], 0);
  xtob_function(fig.get(), "ALLLAYERON", 0, nullptr);
  EXPECT_EQ(fig->disp_layer[200], 1);
  // The number is cut to an integer, so 1.9 locks with 1.
  xtob_function(fig.get(), "AllLockLayer", 1.9, nullptr);
  EXPECT_EQ(fig->lock_layer[17], 1);
  platform::RasterDc dc(2, 2);
  select_pen(fig.get(), &dc, 3, 2, 1, 0, nullptr);
  // Counted after the pen is made, so that deleting it must lower the count by exactly one.
  const int live = platform::gdi_live_objects();
  EXPECT_EQ(xtob_function(fig.get(), "Delete_Pen", 0, nullptr), 0);
  EXPECT_EQ(platform::gdi_live_objects(), live - 1);
  EXPECT_EQ(fig->pen_row_width[19], 0);
}

TEST(NamedCommands, FontSlotStrings) {
  OpenFigure fig;
  char face[32];
  EXPECT_EQ(xtob_get_string(fig.get(), "ANKfont", 0, face), 1);
  EXPECT_STREQ(face, "Arial");
  EXPECT_EQ(xtob_get_string(fig.get(), "kan", 0, face), 0);
  // Slots run from 0 to 15.
  EXPECT_EQ(xtob_get_string(fig.get(), "text", 16, face), 0);
  EXPECT_EQ(xtob_set_text_font(fig.get(), 7, "Courier"), 1);
  xtob_get_string(fig.get(), "kanji", 7, face);
  EXPECT_STREQ(face, "Courier");
  EXPECT_EQ(xtob_set_text_font(fig.get(), -1, "x"), 0);
  xtob_set_string(fig.get(), "ank", 5, "five");
  // The stored colour is a signed byte: 200 - 256 = -56. It has to be set before the text is made,
  // because the text element takes its font slot from it.
  fig->active_color = 200;  // read back as -56: slot 5
  const int slot = xtob_moji_set(fig.get(), 0, "A", 0, 0, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(xtob_get_font(fig.get(), slot, face), 1);
  EXPECT_STREQ(face, "five");
  EXPECT_EQ(xtob_get_font(fig.get(), slot + 1, face), 0);
  EXPECT_EQ(xtob_get_text_font(fig.get(), 7, face), 1);
  EXPECT_STREQ(face, "Courier");
}

// Getters without a buffer size write at most what the interface names,
// with a terminator, even when a caller filled the fields to the brim.
TEST(NamedCommands, GettersWriteNoMoreThanTheirBufferSizes) {
  OpenFigure fig;
  const int slot = xtob_moji_set(fig.get(), 0, "A", 0, 0, 0, 1, 1, 0, 0, 0);
  for (int c = 0; c < kColors; ++c) {
    // Fills the whole array and leaves no terminator, so a getter that copied up to a zero byte
    // would run on into the next slot.
    std::memset(fig->kanji.face[c], 'K', sizeof fig->kanji.face[c]);
    std::memset(fig->ank.face[c], 'A', sizeof fig->ank.face[c]);
  }
  // The last byte of each file-name part stays untouched, so these remain terminated strings.
  std::memset(fig->open_drive, 'd', sizeof fig->open_drive - 1);
  std::memset(fig->open_dir, 'f', sizeof fig->open_dir - 1);
  std::memset(fig->open_name, 'n', sizeof fig->open_name - 1);
  std::memset(fig->open_ext, 'e', sizeof fig->open_ext - 1);
  // One table drives getters with different signatures; lambdas without captures turn into the
  // plain function pointer. The size includes the terminator, and a fill of 0 skips the check of
  // the first character.
  struct Case {
    const char* what;
    int (*get)(FigureContext*, int, char*);
    int arg;
    std::size_t size;
    char fill;
  };
  const Case cases[] = {
      {"string", [](FigureContext* c, int s, char* b) { return xtob_get_string(c, "ank", s, b); }, 3, kFaceBytes, 'A'},
      {"text font", xtob_get_text_font, 15, kFaceBytes, 'K'},
      {"font", xtob_get_font, slot, kFaceBytes, 'A'},
      {"file name", [](FigureContext* c, int, char* b) { return xtob_get_last_file_name(c, b); }, 0, 512, 0},
  };
  for (const Case& c : cases) {
    char buffer[1024];
    // The buffer is larger than the largest size tested, so a write past the stated size lands on
    // a 0x7F byte and shows up below.
    std::memset(buffer, 0x7F, sizeof buffer);
    EXPECT_EQ(c.get(fig.get(), c.arg, buffer), 1) << c.what;
    EXPECT_EQ(std::strlen(buffer), c.size - 1) << c.what;
    if (c.fill != 0) {
      EXPECT_EQ(buffer[0], c.fill) << c.what;
    }
    for (std::size_t k = c.size; k < sizeof buffer; ++k) ASSERT_EQ(buffer[k], 0x7F) << c.what << " byte " << k;
  }
}

TEST(NamedCommands, FileNamesAndTheLastFolder) {
  OpenFigure fig;
  struct Case {
    const char* path;
    const char* last_folder;
  } cases[] = {
      {"C:\\work\\plans\\a.MPW", "plans\\"},
      {"C:\\b.MPW", "C:"},
      {"D:\\top\\c.dxf", "top\\"},
      {"\x95\x5c\\\x8c\x76\x89\xe6\\d.mpw", "\x8c\x76\x89\xe6\\"},  // a trail byte 0x5C is no separator
  };
  // The last folder is the final folder of the path with its backslash. A file in the root has
  // none, so the drive stands in for it.
  for (const Case& c : cases) {
    EXPECT_EQ(xtob_set_open_file(fig.get(), c.path, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_STREQ(fig->last_folder_name, c.last_folder) << c.path;
    EXPECT_STREQ(fig->open_path, c.path);
  }
  // A name or extension passed separately replaces the one in the path, while drive and folder
  // still come from the path.
  xtob_set_open_file(fig.get(), "C:\\work\\plans\\a.MPW", nullptr, nullptr, "b", ".DXF");
  char path[512];
  xtob_get_last_file_name(fig.get(), path);
  EXPECT_STREQ(path, "C:\\work\\plans\\b.DXF");
  EXPECT_STREQ(fig->open_name, "b");
  xtob_set_open_file(fig.get(), nullptr, nullptr, "", nullptr, nullptr);  // no folder: last folder kept
  EXPECT_STREQ(fig->last_folder_name, "plans\\");
  EXPECT_EQ(xtob_function(fig.get(), "SetFileName", 0, const_cast<char*>("E:\\x\\y\\z.mpw")), 0);
  EXPECT_STREQ(fig->open_drive, "E:");
  EXPECT_STREQ(fig->last_folder_name, "y\\");
  EXPECT_EQ(xtob_set_execpath(fig.get(), "C:\\prog\\"), 0);
  EXPECT_STREQ(fig->exec_path, "C:\\prog\\");
}

TEST(NamedCommands, BlackPenWidthByDeviceAndSwitch) {
  OpenFigure fig;
  // This switch selects the fractional width table; with 0 the integer table pen_width is used.
  fig->pen_width_sw = 1;
  fig->pen_width_mili[3] = 0.1;
  fig->disp_bscale = 1;
  fig->disp_pen_width = 0;
  EXPECT_EQ(xtob_disp_black_pen_width(fig.get(), 3), 10000);
  // With this set, the width of 0.1 no longer counts and the pen is 1 wide.
  fig->disp_pen_width = 1;
  EXPECT_EQ(xtob_disp_black_pen_width(fig.get(), 3), 1);
  fig->disp_pen_width = 0;
  // A negative width gives 0 on the screen but 1 when print device 9 is set.
  fig->pen_width_mili[3] = -1;
  EXPECT_EQ(xtob_disp_black_pen_width(fig.get(), 3), 0);
  fig->print_device = 9;
  EXPECT_EQ(xtob_disp_black_pen_width(fig.get(), 3), 1);
  fig->pen_width_sw = 0;
  fig->print_device = 1;
  fig->pen_width[4] = 0;
  fig->pen_width[5] = 6;
  // On print device 1 an integer width of 0 is answered with -1, while on device 0 further down it
  // stays 0.
  EXPECT_EQ(xtob_disp_black_pen_width(fig.get(), 4), -1);
  EXPECT_EQ(xtob_disp_black_pen_width(fig.get(), 5), 6);
  fig->print_device = 0;
  EXPECT_EQ(xtob_disp_black_pen_width(fig.get(), 4), 0);
}

TEST(NamedCommands, DisplayScaleIsSavedAndRestored) {
  OpenFigure fig;
  platform::RasterDc dc(2, 2);
  fig->disp_bscale = 2.5;
  // The first call stores the scale and the second brings it back, overwriting the 7 set in
  // between. Keys ignore case.
  EXPECT_EQ(xtob_disp_bscale(fig.get(), &dc, "create"), 0);
  fig->disp_bscale = 7;
  EXPECT_EQ(xtob_disp_bscale(fig.get(), &dc, "BACK"), 0);
  EXPECT_EQ(fig->disp_bscale, 2.5);
  EXPECT_EQ(xtob_disp_bscale(fig.get(), &dc, "Front"), -1);
}

TEST(FigureCopy, CopiesSettingsAndKeepsTheTargetsOwnBlocks) {
  OpenFigure source, target;
  source->disp_bscale = 4;
  source->pen_color[2] = 0x123456;
  source->disp_offset[0] = 9;
  source->print_scale = 50;
  std::strcpy(source->kanji.face[3], "face");
  xtob_set_layer_name(source.get(), 12, "walls");
  xtob_set_open_file(source.get(), "C:\\a\\b.mpw", nullptr, nullptr, nullptr, nullptr);
  // This pointer aims into the source's own array. Copied as it is, it would leave the target
  // depending on the source, so it has to be moved to the target's matching array.
  source->active_mili_widths = source->pen_width_mili_white;
  // These two values differ from what the target holds, so the checks at the end show that they
  // are not carried over.
  source->by_command = 4;
  source->zero_arc_sw = 0;
  xtob_line_set(target.get(), 0, 1, 2, 3, 4);
  const std::int32_t* own_c1 = target->c1;
  const int* own_stack = target->layer_stack[0];
  // One push puts the target's depth at 0, and the copy has to leave both that depth and the stack
  // blocks alone.
  xtob_function(target.get(), "PushLayer", 0, nullptr);
  EXPECT_EQ(xtob_equ(target.get(), source.get()), 1);
  EXPECT_EQ(target->disp_bscale, 4);
  EXPECT_EQ(target->pen_color[2], 0x123456u);
  EXPECT_EQ(target->disp_offset[0], 9);
  EXPECT_EQ(target->print_scale, 50);
  EXPECT_STREQ(target->kanji.face[3], "face");
  EXPECT_STREQ(target->layer_names[12], "walls");
  // The text matches but the memory differs, so each figure can release its own name.
  EXPECT_NE(target->layer_names[12], source->layer_names[12]);  // its own copy
  EXPECT_STREQ(target->last_folder_name, "a\\");
  EXPECT_EQ(target->active_mili_widths, target->pen_width_mili_white);
  EXPECT_EQ(target->c1, own_c1);
  EXPECT_EQ(target->c4[0], 1);
  EXPECT_EQ(target->layer_stack[0], own_stack);
  EXPECT_EQ(target->layer_stack_depth, 0);
  EXPECT_EQ(target->by_command, -1);
  EXPECT_EQ(target->zero_arc_sw, 1);
}
