#include <gtest/gtest.h>

#include "figure2d/geometry/element_transfer.h"
#include "figure2d/text/text_box.h"
#include "geometry_fixture.h"

TEST(Transfer, EmptyWindowLeavesTwoAdjacentEndMarkers) {
  OpenFigure fig;
  add_line(fig.get(), 0, 0, 10, 10);
  add_line(fig.get(), 20, 20, 30, 30);
  EXPECT_EQ(xtob_gatrn(fig.get(), 0, 500, 500, 600, 600), 2);
  EXPECT_EQ(run_codes(fig.get(), 3), std::vector<int>{kEndCode});
}

TEST(Transfer, InsideVersusTouchingAndKeptOrder) {
  OpenFigure fig;
  add_line(fig.get(), 0, 0, 10, 10);     // inside
  add_line(fig.get(), 5, 5, 50, 50);     // one end outside
  add_line(fig.get(), 1, 1, 9, 9);       // inside
  // Window given unordered; its edges count as inside.
  const int sep = xtob_gatrn(fig.get(), 0, 10, 10, 0, 0);
  EXPECT_EQ(sep, 1);
  EXPECT_EQ(segment_at(fig.get(), 0), (Segment{5, 5, 50, 50}));
  EXPECT_EQ(segment_at(fig.get(), 2), (Segment{0, 0, 10, 10}));
  EXPECT_EQ(segment_at(fig.get(), 3), (Segment{1, 1, 9, 9}));
  EXPECT_EQ(slot_code(fig.get(), 4), kEndCode);
  EXPECT_EQ(xtob_gptrn(fig.get(), 0, 0, 0, 10, 10), 0);
  EXPECT_EQ(segment_at(fig.get(), 1), (Segment{5, 5, 50, 50}));
}

TEST(Transfer, ArcsInsideByTheirQuadrantPoints) {
  struct Case {
    double start, end;
    bool inside;
  };
  // Window holding the ends of a 10..80 arc of radius 100 about (0, 0),
  // but not its other quadrant points.
  for (const Case& c : {Case{10, 80, true}, Case{80, 10, false}, Case{0, 360, false}}) {
    OpenFigure fig;
    add_arc(fig.get(), 0, 0, 100, c.start, c.end);
    EXPECT_EQ(xtob_gatrn(fig.get(), 0, -5, -100, 100, 5) == 0, c.inside) << c.start;
  }
  OpenFigure big;
  add_arc(big.get(), 0, 0, 100, 0, 360);
  EXPECT_EQ(xtob_gatrn(big.get(), 0, -100, -100, 100, 100), 0);
  // Touching: a quadrant point within the sweep lies in the window.
  OpenFigure touch;
  add_arc(touch.get(), 0, 0, 100, 45, 135);
  EXPECT_EQ(xtob_gptrn(touch.get(), 0, -5, -105, 5, -95), 0);
  EXPECT_EQ(xtob_gptrn(touch.get(), 0, -5, 95, 5, 105), 0);  // run now empty: separator at 0
}

TEST(Transfer, GroupAndSegmentCriteriaHonourTheFilter) {
  OpenFigure fig;
  add_line(fig.get(), 0, 0, 10, 0, 4);
  add_line(fig.get(), 0, 5, 10, 5, 5);
  fig->by_layer = 9;  // rejects every element
  EXPECT_EQ(xtob_gsegm(fig.get(), 0, 4), 2);
  EXPECT_EQ(fig->by_layer, -1);
  EXPECT_EQ(xtob_gsegm(fig.get(), 0, 4), 1);
  EXPECT_EQ(fig->c2[2] & 0xFFFF, 4);
  // A segment only touching the line's end is taken with no tolerance.
  EXPECT_EQ(xtob_gcltrn(fig.get(), 0, 10, 5, 10, 50, 0, 0), 0);
  EXPECT_EQ(segment_at(fig.get(), 1), (Segment{0, 5, 10, 5}));
}

TEST(Transfer, FollowingRunsMoveUpInsteadOfBeingOverwritten) {
  OpenFigure fig;
  add_line(fig.get(), 0, 0, 10, 0);
  add_line(fig.get(), 0, 5, 10, 5);
  // A second run directly behind the first.
  fig->c1[3] = kLine;
  fig->c4[3] = 77;
  fig->c1[4] = kEnd;
  EXPECT_EQ(xtob_gcatrn(fig.get(), 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(run_codes(fig.get(), 1), (std::vector<int>{kLine, kLine, kEndCode}));
  EXPECT_EQ(fig->c4[4], 77);
  EXPECT_EQ(run_codes(fig.get(), 4), (std::vector<int>{kLine, kEndCode}));
}

TEST(CopySlots, RefusesBadRangesAndCopiesOverlapping) {
  OpenFigure fig;
  for (int k = 0; k < 4; ++k) add_line(fig.get(), k, 0, k, 1);
  const int max = fig->max;
  EXPECT_EQ(xtob_gntrn(fig.get(), 3, 2, 10), 0);
  EXPECT_EQ(xtob_gntrn(fig.get(), -1, 2, 10), 0);
  EXPECT_EQ(xtob_gntrn(fig.get(), max - 1, max + 1, 10), 0);
  EXPECT_EQ(xtob_gntrn(fig.get(), 0, fig->mat, 10), 0);
  EXPECT_EQ(xtob_gntrn(fig.get(), 0, 3, fig->mat - 2), 0);  // would end beyond the store
  EXPECT_EQ(xtob_gntrn(fig.get(), 0, 3, 1), 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(fig->c4[1 + k], k);
}

TEST(Transfer, TextsAndFramesByTheirBoxes) {
  OpenFigure fig;
  const int text = add_text(fig.get(), 100, 100);
  double c[8];
  text_box_exact(fig.get(), text, c, nullptr);
  add_frame(fig.get(), 500, 500, 0, 0, 40, 20);
  // A window around the text's base point only does not hold its box.
  EXPECT_EQ(xtob_gatrn(fig.get(), 0, 95, 95, 105, 105), find_end(fig.get(), 0));
  EXPECT_EQ(xtob_gatrn(fig.get(), 0, c[0] - 1, c[3] - 1, c[4] + 1, c[1] + 1), 2);
  EXPECT_EQ(head_kind(fig.get(), 3), kKindAnk);
  // A segment through the frame's right edge takes it; one beside it not.
  EXPECT_EQ(xtob_gcltrn(fig.get(), 0, 600, 510, 560, 510, 0, 0), 2);
  EXPECT_EQ(xtob_gcltrn(fig.get(), 0, 600, 510, 530, 510, 0, 0), 0);
  EXPECT_EQ(head_kind(fig.get(), 1), kKindFrame);
}
