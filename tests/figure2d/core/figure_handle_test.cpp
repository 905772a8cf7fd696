/*
 * Checks the life of a figure from opening to closing: the defaults it starts with, the handles
 * that are refused, and what it holds besides its elements, such as layer names, a linked font and
 * cached pens. OpenFigure keeps one lock on the figure while a test runs, so a wrapper that pairs
 * its own lock and unlock leaves the count at 1. Counts of locks and live blocks show whether a
 * call left something behind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "figure2d/core/figure_handle.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/core/mpw_header.h"
#include "open_figure.h"

TEST(FigureHandle, OpensWithTheDefaultsOfANewFigure) {
  // Counted before the figure opens and compared after the inner scope has closed it, so a block
  // left over by either step shows as a difference.
  const std::size_t blocks_before = platform::mem_live_blocks();
  {
    OpenFigure fig;
    ASSERT_NE(fig.get(), nullptr);
    // The capacity of 3000 slots is followed by a gap of 500 and then by a reserve area of 1000,
    // from 3500 up to the guard at 4500.
    EXPECT_EQ(fig->max, 3000);
    EXPECT_EQ(fig->mau, 3500);
    EXPECT_EQ(fig->mat, 4500);
    EXPECT_EQ(fig->c1[0], kEndMarker);
    EXPECT_EQ(fig->end_index, 0);
    EXPECT_EQ(fig->plot_scale, 0.001);
    EXPECT_EQ(fig->print_scale, 100.0);
    EXPECT_EQ(fig->active_layer, 1);
    EXPECT_EQ(fig->active_group, 1);
    EXPECT_EQ(fig->active_color, 5);
    EXPECT_EQ(fig->active_style, 1);
    EXPECT_EQ(fig->layer_stack_depth, -1);
    for (int l = 0; l < kLayers; ++l) {
      ASSERT_EQ(fig->disp_layer[l], 1);
      ASSERT_EQ(fig->paint_layer_color[l], -1);
      ASSERT_EQ(fig->layer_color[l], -1);
      ASSERT_EQ(fig->layer_style[l], -1);
      ASSERT_STREQ(fig->layer_names[l], "");
    }
    for (auto& factors : fig->width_factors) EXPECT_EQ(factors[0] + factors[1], 2.0);
    EXPECT_EQ(fig->pen_color[5], 0xFFFF00u);
    EXPECT_EQ(fig->pen_color[10], 0x000080u);
    EXPECT_STREQ(fig->kanji.face[3], "\x82\x6c\x82\x72 \x82\x6f\x96\xbe\x92\xa9");
    EXPECT_STREQ(fig->ank.face[15], "Arial");
    EXPECT_EQ(fig->line_style_data[4][2], 1.0);
    EXPECT_EQ(fig->line_style_data[4][4], 0.0);
    EXPECT_EQ(fig->window_memories[8][3], 2147483647.0);
    EXPECT_EQ(fig->active_ring[15].style, 1);
    EXPECT_NE(fig->clipboard_format, 0);
    EXPECT_EQ(fig->exec_path[std::strlen(fig->exec_path) - 1], '/');
    // Header defaults.
    EXPECT_EQ(fig->mem[1], 5.0);
    EXPECT_EQ(fig->mem[2], 0.001);
    EXPECT_EQ(fig->mem[1 + 46], 10.0);
    EXPECT_EQ(fig->mem[1 + 49], 1000.0);
    EXPECT_EQ(fig->mem[1 + 59], 1.0);
    EXPECT_EQ(header_bytes(fig.get())[400], 0xFF);
    EXPECT_EQ(header_bytes(fig.get())[431], 0xFF);
    EXPECT_EQ(header_bytes(fig.get())[496], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(header_bytes(fig.get()) + 776), "Made by RIRU32.DLL");
    EXPECT_EQ(platform::mem_lock_count(fig.handle()), 1);  // only our lock
  }
  EXPECT_EQ(platform::mem_live_blocks(), blocks_before);
}

TEST(FigureHandle, HeaderDefaultsLeaveTheUpperHalfAlone) {
  OpenFigure fig;
  fig->mem[1 + 300] = 42.0;
  fig->mem[1 + 100] = 42.0;
  // The reset clears lower entries that have no default, such as 101, but entry 301 keeps its 42.
  // A caller that wants the upper half empty has to clear it separately.
  header_set_defaults(fig.get());
  EXPECT_EQ(fig->mem[1 + 300], 42.0);
  EXPECT_EQ(fig->mem[1 + 100], 0.0);
}

TEST(FigureHandle, CloseRefusesNullDeadAndForeignBlocks) {
  EXPECT_EQ(riru_close(nullptr), 0);
  // The block has exactly the size of a figure, so size alone must not make it pass. A refused
  // block must be neither freed nor left locked.
  platform::MemHandle fixed = platform::mem_alloc(platform::kMemFixed | platform::kMemZeroInit, sizeof(FigureContext));
  EXPECT_EQ(riru_close(fixed), 0);
  EXPECT_EQ(platform::mem_size(fixed), sizeof(FigureContext));  // still allocated
  EXPECT_EQ(platform::mem_lock_count(fixed), 0);
  // Nor is any other block read as a figure.
  char name[8] = "x";
  EXPECT_EQ(riru_lock(fixed), nullptr);
  EXPECT_EQ(riru_test(fixed, 7), -1);
  EXPECT_EQ(riru_layer_name(fixed, 3, name, sizeof name, 1), 0);
  EXPECT_EQ(riru_gbaketu(fixed, 0), -1);
  EXPECT_EQ(platform::mem_lock_count(fixed), 0);
  platform::mem_free(fixed);
  FigureHandle handle = riru_open();
  EXPECT_EQ(riru_close(handle), 1);
  EXPECT_EQ(riru_close(handle), 0);  // dead now
  EXPECT_EQ(riru_test(handle, 7), -1);
}

TEST(FigureHandle, TestLocksAndUnlocks) {
  OpenFigure fig;
  EXPECT_EQ(riru_test(fig.handle(), 7), 7);
  // The 1 is the lock held by OpenFigure; a missing unlock in riru_test would leave 2, and one too
  // many would leave 0.
  EXPECT_EQ(platform::mem_lock_count(fig.handle()), 1);
}

TEST(FigureHandle, LayerNamesAndGroupsReadAndSetWithinBounds) {
  OpenFigure fig;
  char buffer[16] = "x";
  // Layers run from 0 to 255. A number outside gives 0, the same result as a layer whose name is
  // empty.
  EXPECT_EQ(riru_layer_name(fig.handle(), 256, buffer, sizeof buffer, 0), 0);
  EXPECT_EQ(riru_layer_name(fig.handle(), -1, buffer, sizeof buffer, 0), 0);
  EXPECT_EQ(riru_layer_name(fig.handle(), 4, buffer, sizeof buffer, 0), 0);
  EXPECT_STREQ(buffer, "");
  char name[] = "walls and doors";
  EXPECT_EQ(riru_layer_name(fig.handle(), 4, name, sizeof name, 1), 15);
  EXPECT_STREQ(fig->layer_names[4], "walls and doors");
  char small[6];
  // Six bytes hold five characters and the terminating zero, so the name is cut to walls and the
  // result is the length copied, not the 15 stored.
  EXPECT_EQ(riru_layer_name(fig.handle(), 4, small, sizeof small, 0), 5);
  EXPECT_STREQ(small, "walls");
  char group[] = "\x8a\x4f\x95\xc7";  // two double-byte characters
  EXPECT_EQ(riru_layer_group(fig.handle(), 4, group, sizeof group, 1), 4);
  char three[4];
  // Four bytes leave room for three besides the zero, but the third would be the first half of the
  // second character, so the copy stops after 2.
  EXPECT_EQ(riru_layer_group(fig.handle(), 4, three, sizeof three, 0), 2);  // not half a character
  // Names and groups are kept in separate tables, so setting the group leaves the name of the same
  // layer alone.
  EXPECT_STREQ(fig->layer_names[4], "walls and doors");
}

TEST(FigureHandle, LinksAStrokeFontOnlyForLinkNames) {
  OpenFigure fig;
  platform::MemHandle font = platform::mem_alloc(platform::kMemMoveable, 64);
  // A link name has to begin with LINK in upper or lower case: LIN is too short, and in xLINK the
  // word does not come first.
  EXPECT_EQ(riru_link_tobfont(fig.handle(), font, "LIN"), nullptr);
  EXPECT_EQ(riru_link_tobfont(fig.handle(), font, "xLINK"), nullptr);
  EXPECT_EQ(fig->linked_font, nullptr);
  EXPECT_EQ(platform::mem_lock_count(font), 0);  // no lock taken, none undone
  void* block = riru_link_tobfont(fig.handle(), font, "lInK:gothic");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(fig->linked_font, block);
  // The linked address stays in the figure after the call, so the font block needs this lock to
  // keep the address valid.
  EXPECT_EQ(platform::mem_lock_count(font), 1);  // stays locked for the figure
  EXPECT_EQ(platform::mem_lock_count(fig.handle()), 1);
  platform::mem_free(font);
}

TEST(FigureHandle, PenCacheMadeOnDemandAndReleasedWithTheFigure) {
  OpenFigure fig;
  // Row and column alone choose the pen. Colour and width count when it is first made, so the
  // later call with 0x0000FF and 9 changes neither the pen nor the stored row colour.
  platform::GdiHandle pen = cached_pen(fig.get(), 20, 3, 0xC0C0C0, 2);
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(cached_pen(fig.get(), 20, 3, 0x0000FF, 9), pen);  // the cached one
  EXPECT_EQ(fig->pen_row_color[20], 0xC0C0C0);
  // Rows end at 47 and columns at 8, so 48 here and 9 in the next check are each one past the
  // last.
  EXPECT_EQ(cached_pen(fig.get(), 48, 0, 0, 1), nullptr);
  EXPECT_EQ(cached_pen(fig.get(), 0, 9, 0, 1), nullptr);
  release_pens(fig.get());
  // Releasing empties the entry as well as the row width, so a later request makes a new pen
  // instead of returning a deleted one.
  EXPECT_EQ(fig->pens[20][3], nullptr);
  EXPECT_EQ(fig->pen_row_width[20], 0);
  cached_pen(fig.get(), 47, 8, 0, 1);  // left for closing to release (the leak check sees it)
}
