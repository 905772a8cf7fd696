/*
 * Exercises one combined change of a whole run: scaling about a base point, rotation in degrees
 * and a shift. The last argument of xtob_henkei chooses between a check, which only reports
 * whether the results fit into 32 bits, and applying the change to the slots. Column snapshots
 * prove that checking writes nothing, while the other tests read the changed slots directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "figure2d/geometry/deformation.h"
#include "geometry_fixture.h"

namespace {
std::vector<std::int32_t> snapshot(const FigureContext* ctx) {
  std::vector<std::int32_t> all;
  // The extra slot takes in the end marker, so a moved or overwritten marker would show as a
  // difference.
  const int slots = find_end(const_cast<FigureContext*>(ctx), 0) + 1;
  for (auto column : kColumns) all.insert(all.end(), ctx->*column, ctx->*column + slots);
  return all;
}
}  // namespace

TEST(Deformation, CheckModeReportsOverflowAndChangesNothing) {
  OpenFigure fig;
  add_line(fig.get(), 0, 0, 2000000000, 0);
  add_arc(fig.get(), 10, 10, 5, 0, 90);
  add_text(fig.get(), 10, 10);
  add_frame(fig.get(), 0, 0, 0, 0, 10, 10);
  const auto before = snapshot(fig.get());
  // Doubling 2000000000 gives 4000000000, above the limit of 2147483647, so the check fails;
  // halving it fits.
  EXPECT_EQ(xtob_henkei(fig.get(), 0, 0, 0, 2, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(xtob_henkei(fig.get(), 0, 0, 0, 0.5, 1, 0, 0, 0, 0), 1);
  EXPECT_EQ(xtob_henkei(fig.get(), 0, 0, 0, 1, 1, 0, 0, 0, 0), 1);
  EXPECT_EQ(snapshot(fig.get()), before);
  EXPECT_EQ(xtob_henkei(fig.get(), 0, 0, 0, 1, 1, 0, 0, 0, 1), 1);  // identity applied
  EXPECT_EQ(snapshot(fig.get()), before);

  OpenFigure second_end;
  add_line(second_end.get(), 0, 0, 10, 2000000000);
  // The first end moves to 200000000 and fits, but the second reaches 2200000000, so both ends
  // have to be checked.
  EXPECT_EQ(xtob_henkei(second_end.get(), 0, 0, 0, 1, 1, 0, 0, 200000000, 0), 0);
  EXPECT_EQ(xtob_henkei(second_end.get(), 0, 0, 0, 1, 1, 0, 0, -200000000, 0), 1);
  // A frame corner scaled beyond 32 bits does not fit either.
  OpenFigure frame;
  add_frame(frame.get(), 0, 0, 0, 0, 2000000000, 10);
  EXPECT_EQ(xtob_henkei(frame.get(), 0, 0, 0, 1.5, 1, 0, 0, 0, 0), 0);
}

TEST(Deformation, RotationMirrorAndFrames) {
  OpenFigure fig;
  const int arc = add_arc(fig.get(), 0, 0, 10, 0, 90);
  const int text = add_text(fig.get(), 0, 0);
  EXPECT_EQ(xtob_henkei(fig.get(), 0, 0, 0, 1, 1, 90, 0, 0, 1), 1);
  // Angles are stored in millionths of a degree: the sweep 0..90 turned by 90 becomes 90..180.
  EXPECT_EQ(fig->c6[arc + 1], 90000000);
  EXPECT_EQ(fig->c7[arc + 1], 180000000);
  EXPECT_EQ(fig->c5[text + 1], 90000000);

  OpenFigure mirrored;
  const int m = add_arc(mirrored.get(), 0, 0, 10, 0, 90);
  xtob_henkei(mirrored.get(), 0, 0, 0, 1, -1, 0, 0, 0, 1);
  // Mirroring in y maps an angle a to 360 - a and swaps the ends to keep the sweep direction, so
  // 0..90 becomes 270..360, with 360 stored as 0.
  EXPECT_EQ(mirrored->c6[m + 1], 270000000);
  EXPECT_EQ(mirrored->c7[m + 1], 0);

  OpenFigure frame;
  const int f = add_frame(frame.get(), 100, 100, 2, 4, 10, 20);
  xtob_henkei(frame.get(), 0, 0, 0, 2, 0.5, 0, 0, 0, 1);
  // Both coordinates of the frame's corners take the x factor 2, while the base point is scaled
  // per axis, from (100, 100) to (200, 50).
  EXPECT_EQ((std::vector<int>{frame->c6[f], frame->c7[f], frame->c6[f + 1], frame->c7[f + 1]}),
            (std::vector<int>{4, 8, 20, 40}));
  EXPECT_EQ(frame->c4[f], 200);
  EXPECT_EQ(frame->c5[f], 50);
}

TEST(Deformation, ShiftMovesEveryKindAndRestoresTheTransform) {
  OpenFigure fig;
  const int line = add_line(fig.get(), 1, 2, 3, 4);
  const int arc = add_arc(fig.get(), 10, 10, 5, 0, 90);
  const int text = add_text(fig.get(), 20, 20);
  const int frame = add_frame(fig.get(), 30, 30, 0, 0, 5, 5);
  const int seven = find_end(fig.get(), 0);
  // This element is written by hand over the old end marker, so a new marker has to follow it to
  // keep the run terminated.
  fig->c1[seven] = kKindText7 << 8 | 1;
  fig->c4[seven] = 40;
  fig->c5[seven] = 40;
  fig->c1[seven + 1] = kEndMarker;
  fig->view_sx = 1.0;  // the identity as set up
  EXPECT_EQ(xtob_henkei(fig.get(), 0, 5, 5, 1, 1, 0, 100, -50, 1), 1);
  EXPECT_EQ(segment_at(fig.get(), line), (Segment{101, -48, 103, -46}));
  EXPECT_DOUBLE_EQ(read_arc(fig.get(), arc).cx, 110);
  EXPECT_DOUBLE_EQ(read_arc(fig.get(), arc).cy, -40);
  for (int slot : {text, frame, seven}) {
    // The bases start at x = 20, 30 and 40 for text, frame and the last element; each gains 100.
    EXPECT_EQ(fig->c4[slot], 20 + 10 * (slot == frame) + 20 * (slot == seven) + 100);
  }
  EXPECT_EQ(fig->c5[seven], -10);
  // The view transform must be the identity again afterwards, or later coordinate conversions
  // would still carry this shift.
  EXPECT_EQ(fig->disp_offset[0], 0.0);
  EXPECT_EQ(fig->view_sx, 1.0);
  EXPECT_EQ(fig->view_cos, 1.0);
  EXPECT_EQ(fig->view_cx, 0.0);
}
