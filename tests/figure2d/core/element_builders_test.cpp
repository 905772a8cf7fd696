/*
 * Checks how elements get into a figure's slot store: room is reserved first, then lines and arcs
 * are written across the columns c1 to c7. The remaining tests cover the active attributes, set
 * directly or saved and restored through a ring, and the layer switches and names. Each test opens
 * its own figure, so a result depends on the codes laid down and the calls made earlier in the
 * same test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "figure2d/draw/add_elements.h"
#include "figure2d/core/element_builders.h"
#include "open_figure.h"

TEST(Yoyaku, ReservesInsideTheDataOrAtTheEnd) {
  {
    OpenFigure fig;
    EXPECT_EQ(xtob_yoyaku(fig.get(), 0, 1), 0);
    EXPECT_EQ(fig->c1[1], kEnd);
    EXPECT_EQ(fig->end_index, 1);
  }
  {
    OpenFigure fig;
    lay_codes(fig.get(), {kLine, 0, kLine, kEnd});
    EXPECT_EQ(xtob_yoyaku(fig.get(), 0, 1), 1);
    // The single empty slot 1 is too short for two, so the room is made at the end: slots 3 and 4,
    // with the end code moved to 5.
    EXPECT_EQ(xtob_yoyaku(fig.get(), 0, 2), 3);
    EXPECT_EQ(fig->c1[5], kEnd);
    EXPECT_EQ(xtob_yoyaku(fig.get(), 0, -1), -1);
  }
  {
    OpenFigure fig;
    lay_codes(fig.get(), {kLine, 0, kEnd});
    // The empty slot just before the end code is not joined with the room behind it, so the answer
    // is 2 and not 1.
    EXPECT_EQ(xtob_yoyaku(fig.get(), 0, 2), 2);
    EXPECT_EQ(fig->c1[4], kEnd);
  }
}

// A large store grows by half, so filling it slot by slot is linear.
TEST(Yoyaku, LargeStoresGrowGeometrically) {
  OpenFigure fig;
  // The loop below writes up to slot 99600, so a store that did not grow has to stop the test
  // here.
  ASSERT_EQ(resize_store(fig.get(), 100000), 1);
  for (int i = 0; i < 99600; ++i) fig->c1[i] = kLine;
  fig->c1[99600] = kEnd;
  EXPECT_EQ(xtob_yoyaku(fig.get(), 0, 1), 99600);
  EXPECT_EQ(fig->max, 150000);
}

TEST(Yoyaku, GrowsTheMainAreaAndBoundsTheReserve) {
  OpenFigure fig;
  fig->c1[0] = 0;
  fig->c1[2600] = kEnd;
  for (int i = 0; i < 2600; ++i) fig->c1[i] = kLine;
  // Slot 2600 lies within 500 of the capacity 3000, so the store grows, here by a fixed amount to
  // 8001 instead of by half.
  EXPECT_EQ(xtob_yoyaku(fig.get(), 0, 1), 2600);
  EXPECT_EQ(fig->max, 3000 + 1 + 5000);
  fig->c1[fig->mau] = kEnd;
  // A negated slot number as the start selects the reserve area that begins at mau.
  EXPECT_EQ(xtob_yoyaku(fig.get(), -fig->mau, 2), fig->mau);
  EXPECT_EQ(xtob_yoyaku(fig.get(), -fig->mau, 995), -1);  // within 10 of the top guard
  EXPECT_EQ(xtob_yoyaku(fig.get(), 0, 2'000'000'000), -1);
}

TEST(LineSet, AppendsOrOverwritesWithActiveAttributes) {
  OpenFigure fig;
  lay_codes(fig.get(), {kLine, kLine, kEnd});
  fig->active_layer = 7;
  fig->active_group = 300;
  fig->active_color = 9;
  fig->active_style = 3;
  EXPECT_EQ(xtob_line_set(fig.get(), -1, 1.5, -2.5, 3, 4), 2);
  // c1 packs kind and layer, c2 holds the group, and c3 packs colour and style: 9 and 3 give
  // 0x0903. Halves in coordinates round away from zero, 1.5 to 2 and -2.5 to -3.
  EXPECT_EQ(fig->c1[2], kKindLine << 8 | 7);
  EXPECT_EQ(fig->c2[2], 300);
  EXPECT_EQ(fig->c3[2], 9 << 8 | 3);
  EXPECT_EQ(fig->c4[2], 2);
  EXPECT_EQ(fig->c5[2], -3);
  EXPECT_EQ(fig->c1[3], kEnd);
  EXPECT_EQ(xtob_line_set(fig.get(), 1, 0, 0, 1, 1), 1);
  EXPECT_EQ(fig->c1[1], kKindLine << 8 | 7);
  EXPECT_EQ(fig->c6[1], 1);
  // A slot beyond the store is refused as a failure, not a slot.
  EXPECT_EQ(xtob_line_set(fig.get(), fig->mat, 0, 0, 1, 1), -1);
  EXPECT_EQ(xtob_en_set(fig.get(), INT32_MAX, 0, 0, 1, 0, 90), -1);
  // Both ends round to (2, 2), so no line is written, yet the slot is returned as for one that
  // was.
  EXPECT_EQ(xtob_line_set_d(fig.get(), nullptr, 5, 1, 1, 1, 1, 2, 2, 2.2, 2.4, 1), 5);
  EXPECT_EQ(fig->c1[5], 0);  // zero length skipped
  // Attributes are cut to the width of their field: 0x12345 leaves 0x2345 in c2, and colour 0x110
  // leaves 0x10 in c3.
  EXPECT_EQ(xtob_line_set_d(fig.get(), nullptr, 5, 0x1FF, 0x12345, 0x110, 0x109, 0, 0, 1, 1, 0), 5);
  EXPECT_EQ(fig->c1[5], kKindLine << 8 | 0xFF);
  EXPECT_EQ(fig->c2[5], 0x2345);
  EXPECT_EQ(fig->c3[5], 0x10 << 8 | 0x09);
}

TEST(ArcSet, WritesSplitCentresAndAngles) {
  OpenFigure fig;
  // A centre may exceed 32 bits, so it is split over two slots as high * 2^31 + low: 3,000,000,000
  // is 1 * 2,147,483,648 + 852,516,352. Equal angles mean a full circle, kept as 0 to 360 in
  // millionths of a degree.
  EXPECT_EQ(xtob_en_set(fig.get(), -1, 3'000'000'000.0, -5, 0.2, 45, 45), 0);
  EXPECT_EQ(fig->c1[0], kKindArc << 8 | 1);
  EXPECT_EQ(fig->c4[0], 852'516'352);
  EXPECT_EQ(fig->c4[1], 1);
  EXPECT_EQ(fig->c5[0], -5);
  EXPECT_EQ(fig->c5[1], 0);
  EXPECT_EQ(fig->c6[0], 1);  // radius below 0.5 becomes 1
  EXPECT_EQ(fig->c1[1], kCont);
  EXPECT_EQ(fig->c6[1], 0);
  EXPECT_EQ(fig->c7[1], 360'000'000);
  EXPECT_EQ(fig->c1[2], kEnd);
  EXPECT_EQ(write_arc(fig.get(), 0, 1, 1, 1, 1, 0, 0, 10, 30.25, 90), 1);
  EXPECT_EQ(fig->c6[1], 30'250'000);
  // Out of range: both slots left empty.
  EXPECT_EQ(write_arc(fig.get(), 0, 1, 1, 1, 1, 5e18, 0, 10, 0, 90), 0);
  EXPECT_EQ(fig->c1[0], 0);
  EXPECT_EQ(fig->c1[1], 0);
  EXPECT_EQ(write_arc(fig.get(), 0, 1, 1, 1, 1, 0, 0, 3e9, 0, 90), 0);
  EXPECT_EQ(xtob_en_set(fig.get(), -1, 0, 0, 3e9, 0, 90), -1);
  EXPECT_EQ(fig->c1[0], 0);  // the reserved slots are left empty
  EXPECT_EQ(fig->c1[1], 0);
  EXPECT_EQ(write_arc(fig.get(), 0, 1, 1, 1, 1, 0, 0, std::nan(""), 0, 90), 0);
  // Both parts carry the sign: the high part is -1 and the low part -852,516,352.
  EXPECT_EQ(write_arc(fig.get(), 0, 1, 1, 1, 1, -3'000'000'000.0, 0, 10, 0, 90), 1);
  EXPECT_EQ(fig->c4[1], -1);
  EXPECT_EQ(fig->c4[0] + fig->c4[1] * 2147483648.0, -3'000'000'000.0);
}

// The ring keeps 16 states counting the active one, so the last of the 16 pushes drops the opening
// colour 5 and the pops end at colour 0.
TEST(ActiveRing, PushPopAndDropTheOldest) {
  OpenFigure fig;
  // 16 pushes, each making colour i active after saving the one before.
  for (int i = 0; i < 16; ++i) xtob_push_pop_active(fig.get(), 1, -1, -1, i, -1);
  EXPECT_EQ(fig->active_color, 15);
  for (int i = 14; i >= 0; --i) {
    xtob_push_pop_active(fig.get(), -1, 0, 0, 0, 0);
    EXPECT_EQ(fig->active_color, i);
  }
  xtob_push_pop_active(fig.get(), -1, 0, 0, 0, 0);
  EXPECT_EQ(fig->active_color, 0);  // the oldest kept set again
  EXPECT_EQ(xtob_push_pop_active(fig.get(), 5, 0, 0, 0, 0), 5);
  xtob_push_pop_active(fig.get(), 1, 255, 40000, 16, 9);  // all out of range
  EXPECT_EQ(fig->active_layer, 1);
  xtob_push_pop_active(fig.get(), 1, 254, 32000, 0, 8);
  EXPECT_EQ(fig->active_layer, 254);
  EXPECT_EQ(fig->active_color, 0);
  EXPECT_EQ(xtob_push_pop_active(fig.get(), -1, 0, 0, 0, 0), 1);
  EXPECT_EQ(fig->active_layer, 1);
}

TEST(ActiveSet, AcceptsItsOwnRanges) {
  OpenFigure fig;
  // The limits differ from the ring's, which refuses layer 255 and accepts colour 0. A refused
  // value leaves its attribute as it was while the others are still set.
  xtob_set_active(fig.get(), 255, 0, 0, 9);
  EXPECT_EQ(fig->active_layer, 255);
  EXPECT_EQ(fig->active_group, 1);
  EXPECT_EQ(fig->active_color, 5);
  EXPECT_EQ(fig->active_style, 1);
  xtob_set_active(fig.get(), -1, 32000, 15, 8);
  EXPECT_EQ(fig->active_group, 32000);
  EXPECT_EQ(fig->active_color, 15);
  EXPECT_EQ(fig->active_style, 8);
  EXPECT_EQ(step_wrap(15, 1, 0, 15), 0);
  EXPECT_EQ(step_wrap(0, -1, 0, 15), 15);
  // A value already outside the range comes back as the lower limit, even with a step of 0.
  EXPECT_EQ(step_wrap(20, 0, 0, 15), 0);
}

TEST(SetLayer, SetsTogglesAndRefusesBadRanges) {
  OpenFigure fig;
  fig->disp_layer[3] = 1;
  fig->disp_layer[4] = 0;
  fig->disp_layer[5] = 7;
  // Mode -1 toggles each layer of the range; the 7 is treated like off and becomes 1.
  EXPECT_EQ(xtob_set_layer(fig.get(), 3, 5, -1), 1);
  EXPECT_EQ(fig->disp_layer[3], 0);
  EXPECT_EQ(fig->disp_layer[4], 1);
  EXPECT_EQ(fig->disp_layer[5], 1);
  EXPECT_EQ(xtob_set_layer(fig.get(), 0, 256, 0), 0);
  EXPECT_EQ(xtob_set_layer(fig.get(), 5, 4, 0), 0);
  EXPECT_EQ(xtob_set_layer_name(fig.get(), 256, "x"), 0);
  EXPECT_EQ(xtob_set_layer_group(fig.get(), 2, "walls"), 1);
  EXPECT_STREQ(fig->layer_group_names[2], "walls");
}
