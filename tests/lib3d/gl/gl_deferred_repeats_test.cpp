// Translucent shapes drawn in a row at one place (a model of one item line
// over and over) each blend over the whole view: past the draws that can
// still change a pixel, the repeats are left out, and the picture is the
// one every draw would give.
#include "tests/lib3d/gl_test_scene.h"
#include "tests/support/growth_time.h"

#include <gtest/gtest.h>


namespace {

using lib3d_test::flat_material;
using lib3d_test::GlView;

// count alike cubes at the origin; with breaks, each followed by a
// translucent quad behind the camera, which draws no pixel but is no
// repeat of the cube.
void add_cubes(GlView& view, int count, float alpha, bool breaks) {
  for (int i = 0; i < count; ++i) {
    view.add(lib3d_test::cube(2.0f, flat_material(0.9f, 0.4f, 0.1f, alpha)));
    if (breaks) view.add(lib3d_test::facing_quad(-50, 1, flat_material(0.1f, 0.1f, 0.9f, 0.5f)));
  }
}

// Low alphas settle slowest: one 255th a draw at most, over some 255 draws.
TEST(DeferredRepeats, ARowOfAlikeShapesGivesThePictureOfEveryDraw) {
  for (const float alpha : {0.5f, 0.05f, 0.004f}) {
    SCOPED_TRACE(alpha);
    GlView row(96, 72), broken(96, 72);
    ASSERT_TRUE(row.ready() && broken.ready());
    add_cubes(row, 700, alpha, false);
    add_cubes(broken, 700, alpha, true);
    row.draw();
    broken.draw();
    EXPECT_NE(row.pixel(48, 36), lib3d_test::kBlack);
    EXPECT_TRUE(row.frame() == broken.frame());
  }
}

// The renderer's threads count too: the time is the process's.
double seconds_to_draw(GlView& view) {
  const test_support::CpuStopwatch stopwatch;
  view.draw();
  return stopwatch.seconds();
}

// Each quad fills the view: drawn whole, the row takes its count's fills
// (twice); left out past the cap, a few hundred.
TEST(DeferredRepeats, ManyAlikeShapesAtOnePlaceDrawInTheTimeOfAFew) {
  constexpr int kCount = 2'000;
  GlView row(320, 240), broken(320, 240);
  ASSERT_TRUE(row.ready() && broken.ready());
  for (int i = 0; i < kCount; ++i) {
    row.add(lib3d_test::facing_quad(0, 10, flat_material(0.9f, 0.4f, 0.1f, 0.5f)));
    broken.add(lib3d_test::facing_quad(0, 10, flat_material(0.9f, 0.4f, 0.1f, 0.5f)));
    broken.add(lib3d_test::facing_quad(-50, 1, flat_material(0.1f, 0.1f, 0.9f, 0.5f)));
  }
  // The first frame uploads every buffer: timed is the second.
  row.draw();
  broken.draw();
  // 257 fills of 4,000: a fifteenth, here a third with room for a loaded
  // machine.
  const auto a_third = [](double whole, double left_out) { return left_out * 3 < whole; };
  const test_support::PairedTimes times = test_support::best_times_until(
      [&] { return seconds_to_draw(broken); }, [&] { return seconds_to_draw(row); }, a_third);
  EXPECT_TRUE(row.frame() == broken.frame());
  EXPECT_TRUE(a_third(times.first, times.second)) << times.second << " s against " << times.first << " s";
}

}  // namespace
