// A figure pasted on the top of a white box, seen from above through the
// bridge on real pixels.

#include <gtest/gtest.h>

#include <filesystem>

#include "scene/text/stroke_font.h"
#include "tests/scene/bridge/bridge_view.h"
#include "tests/scene/figures/sample_figures.h"
#include "tests/scene/support/line_columns.h"
#include "tests/scene/tree/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace scene_test {
namespace {

bool red(const Rgb& c) { return c[0] > 150 && c[1] < 80 && c[2] < 80; }
bool whitish(const Rgb& c) { return c[0] > 100 && std::abs(c[0] - c[1]) < 20 && std::abs(c[1] - c[2]) < 20; }

TEST(FigurePixels, ARedLineOnTheTopFaceAndNothingElseThere) {
  BridgeView view;
  ASSERT_TRUE(view.ready());
  const test_support::TempDir scratch;
  const std::filesystem::path& folder = scratch.path();
  // Across the middle of the 4000 x 4000 top face: face y = D/2 is the
  // item's y = 0 (the figure's y turns over, the face's origin is a corner).
  ASSERT_TRUE(write_line_figure(folder / "line.mpw", 500, -2000, 3500, -2000));

  SceneFixture scene;
  scene.host.bridge = &view.bridge();
  scene.host.model_folder = folder.string() + "/";
  _R3idCamera camera;
  view.model().GetCamera(camera);
  camera.eye = OfuVector3(0, -1, 8000);
  camera.target = OfuVector3(0, 0, 0);
  camera.nearClip = 100;
  camera.farClip = 100000;
  view.model().SetCamera(camera);

  XTrunk* trunk = scene.NewTrunk("t");
  XLeaves* box = trunk->item(trunk->AddItem());
  ASSERT_EQ(box->record().ParseLine(
                make_line("box", {{13, "4000"}, {14, "4000"}, {15, "100"}, {18, "110"}, {22, "255"}, {23, "255"},
                                  {24, "255"}})
                    .c_str()),
            1);
  box->record().ParsePasteList("A;2000;line.mpw;1;5;0;0;0;0;0;0;0;0;0|");
  box->Build(nullptr);
  scene.root->UpdateWorldTransforms(1);
  ASSERT_NE(box->primitive, nullptr);
  view.render();

  // The line crosses the picture's middle row; above and below it the face
  // shows white.
  const int mid = BridgeView::kHeight / 2;
  int red_on_line = 0;
  for (int x = 40; x < 88; ++x)
    for (int y = mid - 2; y <= mid + 1; ++y)
      if (red(view.pixel(x, y))) {
        ++red_on_line;
        break;
      }
  EXPECT_GE(red_on_line, 40);
  for (int y = mid - 20; y < mid + 20; ++y) {
    if (y >= mid - 3 && y <= mid + 2) continue;
    for (int x = 40; x < 88; ++x) {
      const Rgb p = view.pixel(x, y);
      ASSERT_FALSE(red(p)) << x << "," << y;
      ASSERT_TRUE(whitish(p)) << x << "," << y << ": " << p[0] << "," << p[1] << "," << p[2];
    }
  }
}

}  // namespace
}  // namespace scene_test
