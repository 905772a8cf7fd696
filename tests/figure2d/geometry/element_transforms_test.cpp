/*
 * Checks the in-place changes of stored elements: rotation, shift, scaling with mirroring, and a
 * stretch that moves only those line ends that lie in a window. Expected values are in store
 * units, which means whole coordinates and angles in millionths of a degree. Because y grows
 * downwards, a positive rotation takes the x axis towards negative y. Negative scale factors
 * mirror, and arcs, texts and frames each follow their own rule for it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "figure2d/geometry/element_transforms.h"
#include "geometry_fixture.h"

namespace {
std::vector<std::int32_t> snapshot(const FigureContext* ctx, int slots) {
  std::vector<std::int32_t> all;
  for (auto column : kColumns) all.insert(all.end(), ctx->*column, ctx->*column + slots);
  return all;
}
}  // namespace

TEST(Transforms, RotateAndMoveLines) {
  OpenFigure fig;
  const int line = add_line(fig.get(), 10, 0, 20, 0);
  // Four slots reach past the line and its end marker, so a stray write behind the run would be
  // noticed too.
  const auto before = snapshot(fig.get(), 4);
  // A full turn, a zero turn and a scale of 1 must leave the integers exactly as they are, with no
  // rounding drift.
  EXPECT_EQ(xtob_grota(fig.get(), 0, 0, 0, 360), 1);
  EXPECT_EQ(xtob_grota(fig.get(), 0, 0, 0, 0), 1);
  EXPECT_EQ(xtob_gbig(fig.get(), 0, 5, 5, 1, 1), 1);
  EXPECT_EQ(snapshot(fig.get(), 4), before);
  xtob_grota(fig.get(), 0, 0, 0, 90);
  EXPECT_EQ(segment_at(fig.get(), line), (Segment{0, -10, 0, -20}));

  OpenFigure moved;
  const int a = add_line(moved.get(), 0, 0, -1, -1);
  xtob_gdxdy(moved.get(), 0, 0.5, 0.5);
  EXPECT_EQ(segment_at(moved.get(), a), (Segment{1, 1, -1, -1}));  // -0.5 rounds away from zero
}

TEST(Transforms, RotateTurnsArcAnglesAndFullCircles) {
  OpenFigure fig;
  const int arc = add_arc(fig.get(), 10, 0, 5, 0, 90);
  const int circle = add_arc(fig.get(), 0, 0, 5, 0, 360);
  // The centre goes to (10 cos 300, -10 sin 300) = (5, 8.66), and the end angle 90 + 300 = 390
  // wraps to 30.
  xtob_grota(fig.get(), 0, 0, 0, 300);
  const StoredArc a = read_arc(fig.get(), arc);
  EXPECT_NEAR(a.cx, 5, 1);
  EXPECT_NEAR(a.cy, 8.66, 1);
  EXPECT_DOUBLE_EQ(a.start, 300);
  EXPECT_DOUBLE_EQ(a.end, 30);
  // A full circle keeps 0..360; turning and wrapping both ends would make them equal.
  EXPECT_EQ(fig->c6[circle + 1], 0);
  EXPECT_EQ(fig->c7[circle + 1], 360000000);
}

TEST(Transforms, StretchMovesOnlyLineEndsInsideTheWindow) {
  OpenFigure fig;
  const int line = add_line(fig.get(), 0, 0, 100, 0);
  const int arc = add_arc(fig.get(), 500, 500, 5, 0, 90);
  // Only the end (100, 0) lies in the window. It moves to (110.7, -3.7), and the fraction is cut
  // off towards zero, giving (110, -3). The arc lies outside the window and is shifted all the
  // same.
  xtob_gpint(fig.get(), 0, 10.7, -3.7, 110, 10, 90, -10);  // window given unordered
  EXPECT_EQ(segment_at(fig.get(), line), (Segment{0, 0, 110, -3}));
  const StoredArc a = read_arc(fig.get(), arc);
  EXPECT_NEAR(a.cx, 510.7, 1);
  // Out of range the moved end saturates instead of wrapping.
  OpenFigure far;
  const int edge = add_line(far.get(), 2000000000, 0, 0, 0);
  xtob_gpint(far.get(), 0, 2e9, 0, 1e9, -1, 3e9, 1);
  // 2000000000 + 2000000000 does not fit into 32 bits, so the end stops at the largest value.
  EXPECT_EQ(far->c4[edge], INT_MAX);
}

TEST(Transforms, ScaleSizesLinesArcsAndFrames) {
  OpenFigure fig;
  const int line = add_line(fig.get(), 10, 10, 20, -10);
  const int arc = add_arc(fig.get(), 10, 0, 10, 0, 90);
  xtob_gbig(fig.get(), 0, 0, 0, 2, 3);
  EXPECT_EQ(segment_at(fig.get(), line), (Segment{20, 30, 40, -30}));
  // An arc stays circular, so its radius takes a single factor, here 3, although its centre moves
  // by 2 in x.
  EXPECT_EQ(fig->c6[arc], 30);
  EXPECT_NEAR(read_arc(fig.get(), arc).cx, 20, 1e-9);
}

TEST(Transforms, MirrorArcsAndFullCircles) {
  struct Case {
    double sx, sy, start, end;
    int new_start, new_end;
  };
  // Mirroring in x maps a to 180 - a and in y to 360 - a, with the ends swapped, so 0..90 becomes
  // 90..180 or 270..0. Doing both is a half turn, 180..270. A full circle stays as it is.
  for (const Case& c : {Case{-1, 1, 0, 90, 90000000, 180000000}, Case{1, -1, 0, 90, 270000000, 0},
                        Case{1, -1, 0, 360, 0, 360000000}, Case{-1, -1, 0, 90, 180000000, 270000000}}) {
    OpenFigure fig;
    const int arc = add_arc(fig.get(), 0, 0, 10, c.start, c.end);
    xtob_gbig(fig.get(), 0, 0, 0, c.sx, c.sy);
    EXPECT_EQ(fig->c6[arc + 1], c.new_start) << c.sx << "," << c.sy;
    EXPECT_EQ(fig->c7[arc + 1], c.new_end) << c.sx << "," << c.sy;
  }
}

TEST(Transforms, ScaleAndMirrorTexts) {
  struct Case {
    int sw;
    double sx, sy;
    int angle, alignment;
  };
  // With the switch on, one mirror changes the alignment in the low four bits of c7, to 2 for x
  // and 8 for y. Both mirrors together become a half turn with the alignment kept. With the switch
  // off, angle and alignment stay.
  for (const Case& c : {Case{1, -1, 1, 0, 2}, Case{1, 1, -1, 360000000, 8}, Case{0, -1, 1, 0, 0},
                        Case{1, -1, -1, 180000000, 0}}) {
    OpenFigure fig;
    fig->disp_text_angle_sw = c.sw;
    const int text = add_text(fig.get(), 0, 0);
    xtob_gbig(fig.get(), 0, 0, 0, c.sx, c.sy);
    EXPECT_EQ(fig->c5[text + 1], c.angle) << c.sx << "," << c.sy << "," << c.sw;
    EXPECT_EQ(fig->c7[text + 1] & 0xF, c.alignment) << c.sx << "," << c.sy << "," << c.sw;
  }
  OpenFigure fig;
  const int text = add_text(fig.get(), 0, 0);
  const int frame = add_frame(fig.get(), 10, 10, 1, 2, 3, 4, 30);
  xtob_gbig(fig.get(), 0, 0, 0, 2, 3);
  EXPECT_EQ((std::vector<int>{fig->c2[text + 1], fig->c3[text + 1], fig->c4[text + 1]}), (std::vector<int>{20, 60, 4}));
  // Here the frame's corners are scaled per axis: (1, 2) and (3, 4) become (2, 6) and (6, 12).
  EXPECT_EQ((std::vector<int>{fig->c6[frame], fig->c7[frame], fig->c6[frame + 1], fig->c7[frame + 1]}),
            (std::vector<int>{2, 6, 6, 12}));
  OpenFigure mirrored;
  const int f = add_frame(mirrored.get(), 10, 10, 1, 2, 3, 4, 30);
  xtob_gbig(mirrored.get(), 0, 0, 0, -1, -1);
  EXPECT_EQ(mirrored->c4[f + 1], 30000000);  // the angle stays
  EXPECT_EQ(mirrored->c4[f], -10);
}
