// Figure segments of a face drawn through the view's software projection.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/plan/plan_draw.h"
#include "platform/dc/raster_dc.h"
#include "scene/tree/xleaf.h"
#include "tests/scene/tree/facing_square.h"
#include "tests/scene/figures/sample_figures.h"
#include "tests/scene/tree/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace scene_test {
namespace {

// Packed with red in the low byte, so this is pure red. The other two segments are green and blue,
// which makes a pixel painted in its own segment's colour stand out.
constexpr int kFirst = 0x0000FF;

TEST(FigureGdi, ThreeSegmentsAreAllDrawnInTheFirstSegmentsColour) {
  FacingSquare f;
  // A live reference into the face: every change through it, the pop and the later assignment, is
  // what the next draw call works on.
  std::vector<FigureSegment>& segments = f.face->figure_segments_to_change();
  segments = {{{10, 10, 0}, {90, 10, 0}, kFirst}, {{10, 50, 0}, {90, 50, 0}, 0x00FF00}, {{50, 20, 0}, {50, 90, 0}, 0xFF0000}};
  // Two segments are still too few to draw.
  const std::vector<FigureSegment> three = segments;
  segments.pop_back();
  platform::RasterDc two(200, 200);
  EXPECT_EQ(f.face->DrawFigureGdi(&two), 0);
  segments = three;

  platform::RasterDc dc(200, 200);
  ASSERT_EQ(f.face->DrawFigureGdi(&dc), 1);

  // Each segment alone through the projection, as a reference.
  platform::RasterDc reference(200, 200);
  // Drawn in white, so any nonzero pixel marks coverage whatever colour the segment itself has.
  // The end points go through the face's world matrix first, because the projection is handed
  // scene points.
  for (const FigureSegment& s : f.face->figure_segments()) {
    ScenePoint a;
    ScenePoint b;
    mat4_transform_point(&a, s.start, f.face->world());
    mat4_transform_point(&b, s.end, f.face->world());
    ASSERT_EQ(proj_draw_segment(&f.s.host.projection, &reference, &a, &b, 0xFFFFFF), 1);
  }
  int drawn = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool expected = (reference.image().pixel(x, y) & 0xFFFFFF) != 0;
      const QRgb got = dc.image().pixel(x, y) & 0xFFFFFF;
      // Checks both ways: a covered pixel must be red, and an uncovered one must stay black.
      ASSERT_EQ(got, expected ? 0xFF0000u : 0u) << x << "," << y;  // red is 0x0000FF as a packed colour
      drawn += expected;
    }
  // Guards the loop above, which would also pass if both pictures were blank.
  EXPECT_GT(drawn, 100);
}

TEST(FigureGdi, AOneLineFigureKeepsItsSegmentButDrawsNothing) {
  FacingSquare f;
  const test_support::TempDir scratch;
  const std::filesystem::path& folder = scratch.path();
  ASSERT_TRUE(write_line_figure(folder / "one.mpw", 0, 0, 40, 40));
  f.s.host.model_folder = folder.string() + "/";
  // The file is named without its folder, so the model folder has to be set before this load.
  ASSERT_EQ(f.face->LoadFigure("one.mpw"), 1);
  platform::RasterDc dc(200, 200);
  EXPECT_EQ(f.face->DrawFigureGdi(&dc), 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(dc.image().pixel(x, y) & 0xFFFFFF, 0u);
  EXPECT_EQ(f.face->figure_segment_count(), 1);
  // A null device context is accepted and gives the same 0.
  EXPECT_EQ(f.face->DrawFigureGdi(nullptr), 0);
}

}  // namespace
}  // namespace scene_test
