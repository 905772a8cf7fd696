/*
 * Cuts small figures along a rectangle or circle and reads the outcome back as runs, the stretches
 * of slots closed by end markers. Run 0 is the source, and in these calls the hundreds, tens and
 * units digits of the mode say what goes into runs 1, 2 and 3. The helpers find a run by counting
 * end markers from slot 0, then gather its lines, arcs, texts or element count. A cut must
 * therefore come before any look at the later runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "figure2d/draw/add_elements.h"
#include "figure2d/geometry/figure_cutting.h"
#include "geometry_fixture.h"

namespace {
// Start slots of the runs behind the first: run k starts after the k-th end.
int run_start(const FigureContext* ctx, int k) {
  int slot = 0;
  // The inner loop tests a slot and steps past it in one go, so it leaves slot just behind the end
  // marker. With ends at slots 2 and 5, k = 1 gives 3 and k = 2 gives 6. The store must hold at
  // least k end markers, since nothing else stops the scan.
  for (int i = 0; i < k; ++i)
    while (slot_code(ctx, slot++) != kEndCode) {
    }
  return slot;
}

// Keeps store order, so the tests also fix the order and direction in which pieces are written.
std::vector<Segment> run_lines(const FigureContext* ctx, int k) {
  std::vector<Segment> lines;
  for (int i = run_start(ctx, k); slot_code(ctx, i) != kEndCode; ++i)
    if (head_kind(ctx, i) == kKindLine) lines.push_back(segment_at(ctx, i));
  return lines;
}

struct RunContent {
  std::vector<StoredArc> arcs;
  int texts = 0;
};
RunContent run_content(const FigureContext* ctx, int k) {
  RunContent content;
  // Both tallies come from one pass. Elements of other kinds are passed over, so an empty result
  // does not prove an empty run; run_elements tells that.
  for (int i = run_start(ctx, k); slot_code(ctx, i) != kEndCode; ++i) {
    if (head_kind(ctx, i) == kKindArc) content.arcs.push_back(read_arc(ctx, i));
    content.texts += head_kind(ctx, i) == kKindAnk;
  }
  return content;
}

// Counts slots with a positive code, so an element spread over several slots counts once: a circle
// and two texts give 3.
int run_elements(const FigureContext* ctx, int k) {
  int n = 0;
  for (int i = run_start(ctx, k); slot_code(ctx, i) != kEndCode; ++i) n += slot_code(ctx, i) > 0;
  return n;
}
}  // namespace

TEST(CutByRect, Mode123SplitsALineIntoWholeInsideAndOutsideRuns) {
  OpenFigure fig;
  const int line = add_line(fig.get(), -50, 50, 150, 50);
  // The link sits in the upper 16 bits of c3; OR-ing it in leaves the lower half as add_line set
  // it.
  fig->c3[line] |= 7 << 16;  // a link number
  add_line(fig.get(), 500, 500, 600, 600);  // untouched
  EXPECT_EQ(xtob_kiritori_by_rect(fig.get(), 0, 123, 0, 0, 100, 100, 0), 1);
  // Digit 1 moves the cut line out of the source whole, so the far line is alone in run 0.
  EXPECT_EQ(run_lines(fig.get(), 0), (std::vector<Segment>{{500, 500, 600, 600}}));
  EXPECT_EQ(run_lines(fig.get(), 1), (std::vector<Segment>{{-50, 50, 150, 50}}));
  EXPECT_EQ(run_lines(fig.get(), 2), (std::vector<Segment>{{0, 50, 100, 50}}));
  EXPECT_EQ(head_link(fig.get(), run_start(fig.get(), 2)), 0);  // a cut piece loses its link
  // The second piece runs from the outer end 150 back to the edge at 100, against the direction of
  // the source line.
  EXPECT_EQ(run_lines(fig.get(), 3), (std::vector<Segment>{{-50, 50, 0, 50}, {150, 50, 100, 50}}));
  EXPECT_EQ(head_link(fig.get(), run_start(fig.get(), 1)), 7);
}

TEST(CutByRect, InsideOnlyModeKeepsTheRunAndLinksOfWholeLines) {
  OpenFigure fig;
  const int whole = add_line(fig.get(), 10, 10, 20, 20);
  fig->c3[whole] |= 9 << 16;
  add_line(fig.get(), 0, -5, 0, 200);  // along the left side: not touched
  // Mode 2 reads as 002: runs 1 and 2 get nothing and run 3 takes the inside. Without a digit 1
  // the source keeps both lines.
  EXPECT_EQ(xtob_kiritori_by_rect(fig.get(), 0, 2, 0, 0, 100, 100, 0), 1);
  EXPECT_EQ(run_elements(fig.get(), 0), 2);
  EXPECT_EQ(run_elements(fig.get(), 1), 0);
  EXPECT_EQ(run_elements(fig.get(), 2), 0);
  EXPECT_EQ(run_lines(fig.get(), 3), (std::vector<Segment>{{10, 10, 20, 20}}));
  EXPECT_EQ(head_link(fig.get(), run_start(fig.get(), 3)), 9);

  OpenFigure side;
  add_line(side.get(), 0, -5, 0, 200);
  // Mode 25 reads as 025. The line on the edge x = 0 has no inside part for run 2, but it reaches
  // past y = 0 and y = 100, so digit 5 puts it whole into run 3.
  EXPECT_EQ(xtob_kiritori_by_rect(side.get(), 0, 25, 0, 0, 100, 100, 0), 1);
  EXPECT_EQ(run_elements(side.get(), 2), 0);
  EXPECT_EQ(run_lines(side.get(), 3), (std::vector<Segment>{{0, -5, 0, 200}}));
}

TEST(CutByRect, FullCircleGivesArcPiecesAndTextsStayWhole) {
  OpenFigure fig;
  add_arc(fig.get(), 100, 50, 20, 0, 360);
  xtob_set_text(fig.get(), nullptr, 13, -1, "Abc", -1, 95, 50, 10, 20, 2, 0, 0, 0, 1, 1, 1, 1);  // crosses x = 100
  xtob_set_text(fig.get(), nullptr, 13, -1, "A", -1, 10, 50, 10, 20, 2, 0, 0, 0, 1, 1, 1, 1);    // inside
  EXPECT_EQ(xtob_kiritori_by_rect(fig.get(), 0, 235, 0, 0, 100, 100, 0), 1);
  // Inside: the left half of the circle and the inner text.
  const RunContent inside = run_content(fig.get(), 1);
  ASSERT_EQ(inside.arcs.size(), 1u);
  // The centre lies on the edge x = 100, so the circle is cut straight above and below it, at 90
  // and 270 degrees.
  EXPECT_DOUBLE_EQ(inside.arcs[0].start, 90);
  EXPECT_DOUBLE_EQ(inside.arcs[0].end, 270);
  EXPECT_EQ(inside.texts, 1);
  // Outside: the right half running across 0 degrees, and (with 5) a copy
  // of the text that reaches out.
  const RunContent outside = run_content(fig.get(), 2);
  ASSERT_EQ(outside.arcs.size(), 1u);
  // A start greater than the end is how a sweep through 0 degrees is stored; swapping the two
  // would describe the other half.
  EXPECT_DOUBLE_EQ(outside.arcs[0].start, 270);
  EXPECT_DOUBLE_EQ(outside.arcs[0].end, 90);
  EXPECT_EQ(outside.texts, 1);
  EXPECT_EQ(run_elements(fig.get(), 0), 3);  // nothing moved out without 1
}

TEST(CutByCircle, SameCircleUntouchedAndLinePieces) {
  OpenFigure fig;
  // This circle coincides with the cutting circle, so it counts as neither inside nor outside and
  // is not taken out.
  add_arc(fig.get(), 0, 0, 50, 0, 360);
  add_line(fig.get(), -100, 0, 100, 0);
  EXPECT_EQ(xtob_kiritori_by_circle(fig.get(), 0, 123, 0, 0, 50, 0), 1);
  EXPECT_EQ(run_elements(fig.get(), 0), 1);  // the circle stays
  EXPECT_EQ(run_lines(fig.get(), 1), (std::vector<Segment>{{-100, 0, 100, 0}}));
  EXPECT_EQ(run_lines(fig.get(), 2), (std::vector<Segment>{{-50, 0, 50, 0}}));
  // Here both outside pieces keep the direction of the source line.
  EXPECT_EQ(run_lines(fig.get(), 3), (std::vector<Segment>{{-100, 0, -50, 0}, {50, 0, 100, 0}}));
}

TEST(CutFrames, OutlineGoesToTheNamedRunUnlessItIsEmpty) {
  OpenFigure fig;
  add_line(fig.get(), -50, 50, 150, 50);
  // The last argument is read by digit like the mode: 20 is 020, which asks for an outline in run
  // 2 alone.
  EXPECT_EQ(xtob_kiritori_by_rect(fig.get(), 0, 123, 0, 0, 100, 100, 20), 1);
  const std::vector<Segment> sides = {{0, 0, 100, 0}, {100, 0, 100, 100}, {100, 100, 0, 100}, {0, 100, 0, 0}};
  std::vector<Segment> run2 = run_lines(fig.get(), 2);
  // Four sides, written first, and the one inside piece of the line.
  ASSERT_EQ(run2.size(), 5u);
  EXPECT_EQ(std::vector<Segment>(run2.begin(), run2.begin() + 4), sides);
  const int outline = run_start(fig.get(), 2);
  // The source line has group 1, the default of add_line, so the outline must not share it.
  EXPECT_NE(head_group(fig.get(), outline), 1);  // a newly taken group
  EXPECT_EQ(run_lines(fig.get(), 3).size(), 2u);

  OpenFigure empty;
  add_line(empty.get(), 500, 500, 600, 600);
  // In 220 the tens digit 2 names run 2, but nothing lies inside, so no outline is written there.
  EXPECT_EQ(xtob_kiritori_by_rect(empty.get(), 0, 123, 0, 0, 100, 100, 220), 1);
  EXPECT_EQ(run_elements(empty.get(), 2), 0);
  // Digit 3 writes the outline even though the cut yields no piece: the line from (500, 500) is
  // far from a circle of radius 10.
  EXPECT_EQ(xtob_kiritori_by_circle(empty.get(), 0, 3, 0, 0, 10, 3), 1);
  EXPECT_EQ(head_kind(empty.get(), run_start(empty.get(), 3)), kKindArc);
}

TEST(CutByRect, NoEndMarkerBehindTheStart) {
  OpenFigure fig;
  const int start = fig->max + 10;
  // Fills every slot from start up to mat with a line code, so the search for an end finds none in
  // that range.
  for (int i = start; i < fig->mat; ++i) fig->c1[i] = kLine;
  // The call gives back the start slot instead of 1 and leaves an end marker there, making the run
  // empty.
  EXPECT_EQ(xtob_kiritori_by_rect(fig.get(), start, 123, 0, 0, 1, 1, 0), start);
  EXPECT_EQ(run_codes(fig.get(), start), std::vector<int>{kEndCode});
}
