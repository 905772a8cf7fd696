/*
 * Checks how loose lines are ordered into a chain, how a point is tested against a closed group,
 * and how elements trade places in the store. Chaining works in place: it swaps lines into
 * consecutive slots and turns them so that one ends where the next begins. The tests therefore
 * read the same slots again after the call, and first and next bound the chain found.
 */
#include <gtest/gtest.h>

#include "figure2d/geometry/polyline_chains.h"
#include "geometry_fixture.h"

namespace {
// A square 0..100 of group 3, lines in shuffled order and directions.
void add_square(FigureContext* ctx, int group = 3) {
  // Slot 0 ends at (100, 0), where the line in slot 1 also ends, so chaining has to turn lines as
  // well as move them.
  add_line(ctx, 100, 100, 100, 0, group);
  add_line(ctx, 0, 0, 100, 0, group);
  add_line(ctx, 0, 100, 0, 0, group);
  add_line(ctx, 0, 100, 100, 100, group);
}
}  // namespace

TEST(SortPolyline, ChainsASquareEndToEnd) {
  OpenFigure fig;
  add_square(fig.get());
  int first = 0, next = 0;
  EXPECT_EQ(xtob_sort_polyline(fig.get(), 0, -1, 0x8000, &first, &next), 4);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(next, 4);
  for (int k = 0; k < 4; ++k) {
    const Segment s = segment_at(fig.get(), k);
    // The modulo compares the last line with the first, which proves that the square closes.
    const Segment n = segment_at(fig.get(), (k + 1) % 4);
    EXPECT_EQ(s.x2, n.x1) << k;
    EXPECT_EQ(s.y2, n.y1) << k;
  }
}

TEST(SortPolyline, JoinsWithinFourUnitsAndStopsAtDelimiters) {
  OpenFigure fig;
  add_line(fig.get(), 0, 0, 10, 0);
  add_line(fig.get(), 14, 0, 20, 0);   // 4 apart: joins
  add_line(fig.get(), 25, 0, 30, 0);   // 5 apart: does not
  int first = 0, next = 0;
  EXPECT_EQ(xtob_sort_polyline(fig.get(), 0, -1, 0x8000, &first, &next), 2);
  // next is the slot behind the chain, here the line that starts 5 units away.
  EXPECT_EQ(next, 2);

  OpenFigure delimited;
  add_line(delimited.get(), 0, 0, 10, 0);
  const int stop = add_line(delimited.get(), 10, 0, 20, 0);
  // 0xFFFE read as a signed 16-bit code is -2, the value expected in poly_stop_code. The line
  // touches its neighbour, so only the code can stop the chain.
  delimited->c1[stop] = 0xFFFE;
  EXPECT_EQ(xtob_sort_polyline(delimited.get(), 0, -1, 0x8000, &first, &next), 1);
  EXPECT_EQ(delimited->poly_stop_slot, stop);
  EXPECT_EQ(delimited->poly_stop_code, -2);
  // Starting on the delimiter itself finds no chain: the result and first are both -1.
  EXPECT_EQ(xtob_sort_polyline(delimited.get(), stop, -1, 0x8000, &first, &next), -1);
  EXPECT_EQ(first, -1);
}

TEST(SortPolyline, FiltersByGroupAndLayerAndTurnsStrangers) {
  OpenFigure fig;
  add_line(fig.get(), 0, 0, 10, 0, 1);
  add_line(fig.get(), 30, 0, 10, 0, 2);
  add_line(fig.get(), 10, 0, 20, 0, 1);
  int first = 0, next = 0;
  EXPECT_EQ(xtob_sort_polyline(fig.get(), 0, 1, 1, &first, &next), 2);
  EXPECT_EQ(segment_at(fig.get(), 1), (Segment{10, 0, 20, 0}));
  EXPECT_EQ(fig->c2[1] & 0xFFFF, 1);
  // The other group's line was turned by the search and moved aside only
  // by the swap.
  EXPECT_EQ(fig->c2[2] & 0xFFFF, 2);
  // It was stored as 30 to 10. Its end met the chain's end at x = 10, so it was turned to 10 to 30
  // before its group ruled it out.
  EXPECT_EQ(segment_at(fig.get(), 2), (Segment{10, 0, 30, 0}));
  EXPECT_EQ(xtob_sort_polyline(fig.get(), 0, 9, 0x8000, &first, &next), -1);
}

TEST(InsideGroup, InsideOutsideAndMissingGroup) {
  OpenFigure fig;
  // The diagonal passes exactly through (50, 50), so the test point would be disturbed if group 7
  // were not ignored.
  add_line(fig.get(), 0, 0, 500, 500, 7);  // another group crossing the square
  add_square(fig.get());
  EXPECT_EQ(xtob_inside_group(fig.get(), 50, 50, 3, 0), 1);
  EXPECT_EQ(xtob_inside_group(fig.get(), 150, 50, 3, 0), 0);
  EXPECT_EQ(xtob_inside_group(fig.get(), 50, 50, 4, 0), -1);
  // add_line draws on layer 1; with that layer switched off the group counts as missing and gives
  // -1 instead of 1.
  fig->disp_layer[1] = 0;
  EXPECT_EQ(xtob_inside_group(fig.get(), 50, 50, 3, 0), -1);
}

TEST(SwapElements, ExchangesWholeElements) {
  OpenFigure fig;
  const int arc = add_arc(fig.get(), 0, 0, 5, 0, 90);
  add_line(fig.get(), 1, 2, 3, 4);
  add_line(fig.get(), 5, 6, 7, 8);
  // The arc fills slots 0 and 1 and the lines slots 2 and 3. As many slots as the arc needs change
  // places, so the second line moves along with the first.
  swap_elements(fig.get(), arc, 2);
  EXPECT_EQ(segment_at(fig.get(), 0), (Segment{1, 2, 3, 4}));
  EXPECT_EQ(segment_at(fig.get(), 1), (Segment{5, 6, 7, 8}));
  EXPECT_EQ(head_kind(fig.get(), 2), kKindArc);
  EXPECT_EQ(slot_code(fig.get(), 3), kContinuationCode);
}
