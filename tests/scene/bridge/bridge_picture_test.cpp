// Item shapes drawn, picked and blended on real pixels.
#include "tests/scene/bridge/bridge_view.h"

#include <gtest/gtest.h>

namespace scene_test {
namespace {

constexpr int kRed = 0x0000ff;  // packed red + green * 256 + blue * 65536
constexpr int kGreen = 0x00ff00;
// Wider than 32 bits, so an item value cut to an int on its way through the shape property would
// fail the comparison.
constexpr std::uint64_t kItem = 0x5eed0000beefULL;
const Rgb kBackground = {0, 0, 178};

// Compares channels with each other because lighting changes the brightness: (150, 40, 40) passes,
// since 150 > 120, while (150, 60, 0) fails, since 150 < 180.
bool red_dominant(const Rgb& c) { return c[0] > 100 && c[0] > 3 * c[1] && c[0] > 3 * c[2]; }

TEST(BridgePicture, BoxShowsOverTheBackgroundAndIsPickedWithItsItem) {
  BridgeView view;
  ASSERT_TRUE(view.ready());
  BoundingBox box;
  // A white stroke above the box: a line polygon behind the faces, outside
  // the bounding box.
  _OfuPosition* shape =
      build_box(view.bridge(), box_faces({0, 0, 0}, 1, kRed), kItem, 0, &box, {{-5, 0, 3}, {5, 0, 3}});
  ASSERT_NE(shape, nullptr);
  view.render();
  EXPECT_TRUE(near(view.pixel(1, 1), kBackground, 1)) << view.pixel(1, 1)[2];
  EXPECT_TRUE(red_dominant(view.pixel(64, 48)));

  std::uint64_t owner = 0;
  ASSERT_NE(view.model().GetProp3(shape, kShapeItemKey, owner), 0);
  EXPECT_EQ(owner, kItem);
  EXPECT_EQ(int_prop(view.model(), shape, kShapeFaceCountKey), 6);
  const CO3duPrimitive read = read_primitive(view.model(), shape, O3DU_PART_TYPE);
  // Six faces come first, as polygons 0 to 5, and the stroke follows as polygon 6.
  ASSERT_EQ(read.m_polygonList.GetSize(), 7);
  EXPECT_EQ(read.m_polygonList[5].m_type, O3DU_TRIANGLE_FAN);
  EXPECT_EQ(read.m_polygonList[6].m_type, O3DU_LINE_LIST);
  EXPECT_FLOAT_EQ(read.m_polygonList[6].m_lineWidth, 3.0f);
  // The stroke reaches x = 5 and z = 3, so limits of exactly 1 show that only the faces were
  // measured.
  for (double v : {box.min.x, box.min.y, box.min.z}) EXPECT_DOUBLE_EQ(v, -1.0);
  for (double v : {box.max.x, box.max.y, box.max.z}) EXPECT_DOUBLE_EQ(v, 1.0);

  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(64, 48)), shape);
  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(1, 1)), nullptr);
  double world[3] = {0, 0, 0};
  EXPECT_EQ(view.bridge().PickPoint(pack_window_point(64, 48), world), shape);
  EXPECT_NEAR(world[1], -1.0, 0.02);  // on the front face, facing the camera
  EXPECT_NEAR(world[0], 0.0, 0.1);
  EXPECT_NEAR(world[2], 0.0, 0.1);
  EXPECT_EQ(view.bridge().PickPoint(pack_window_point(1, 1), world), nullptr);
}

TEST(BridgePicture, HalfTransparentBoxBlendsWithTheBoxBehindIt) {
  BridgeView view;
  ASSERT_TRUE(view.ready());
  // Spans y from 2 to 6, wholly behind the red box, which ends at y = 1 as seen from the camera on
  // the negative y side.
  build_box(view.bridge(), box_faces({0, 4, 0}, 2, kGreen), 1, 0);
  _OfuPosition* front = build_box(view.bridge(), box_faces({0, 0, 0}, 1, kRed, 0.5), 2, 0);
  view.render();
  const Rgb blended = view.pixel(64, 48);
  EXPECT_GT(blended[0], 60);
  EXPECT_GT(blended[1], 30);  // the green box shows through
  // The background has blue 178, so a low blue value means the green box, not the background, is
  // what shows through.
  EXPECT_LT(blended[2], 40);

  // Changes the finished shape in place; with full opacity the green share must fall below 10.
  view.bridge().SetPositionTransparency(front, 0);
  view.render();
  const Rgb opaque = view.pixel(64, 48);
  EXPECT_TRUE(red_dominant(opaque));
  EXPECT_LT(opaque[1], 10);
  EXPECT_GT(opaque[0], blended[0]);
}

TEST(BridgePicture, HiddenShapeShowsTheBackgroundAndPicksOnlyWithItsOverride) {
  BridgeView view;
  ASSERT_TRUE(view.ready());
  _OfuPosition* shape = build_box(view.bridge(), box_faces({0, 0, 0}, 1, kRed), kItem, 0);
  const std::int64_t centre = pack_window_point(64, 48);
  ASSERT_EQ(view.bridge().SetPositionVisible(shape, 0), 1);
  view.render();
  EXPECT_TRUE(near(view.pixel(64, 48), kBackground, 1));
  // Picking follows visibility as well as drawing does: a hidden shape is not found at a pixel it
  // would cover.
  EXPECT_EQ(view.bridge().PickPosition(centre), nullptr);

  view.bridge().SetPositionVisible(shape, 1);
  view.render();
  EXPECT_TRUE(red_dominant(view.pixel(64, 48)));
  EXPECT_EQ(view.bridge().PickPosition(centre), shape);

  // Hit setting -1: always pickable, also while hidden.
  view.bridge().SetTransparencyProps(shape, 0, -1);
  view.bridge().SetPositionVisible(shape, 0);
  // No render lies between the property change and the pick, so the override must take effect at
  // once.
  EXPECT_EQ(view.bridge().PickPosition(centre), shape);
  // Hit setting 1: never, also while shown.
  view.bridge().SetTransparencyProps(shape, 0, 1);
  view.bridge().SetPositionVisible(shape, 1);
  EXPECT_EQ(view.bridge().PickPosition(centre), nullptr);
}

TEST(BridgePicture, MatrixMovesTheShapeAndDrawTakesItsTime) {
  BridgeView view;
  ASSERT_TRUE(view.ready());
  _OfuPosition* shape = build_box(view.bridge(), box_faces({0, 0, 0}, 1, kRed), kItem, 0);
  double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  matrix[12] = 2.5;  // row vectors: the translation sits in the last row
  ASSERT_EQ(view.bridge().SetPositionMatrix(shape, matrix), 1);
  view.render();
  // The box now spans x from 1.5 to 3.5 and has left the middle of the picture.
  EXPECT_TRUE(near(view.pixel(64, 48), kBackground, 1));
  EXPECT_EQ(view.bridge().PickPosition(pack_window_point(64, 48)), nullptr);
  double world[3];
  int right = -1;
  for (int x = 64; x < 128 && right < 0; ++x) {
    if (red_dominant(view.pixel(x, 48))) right = x;
  }
  ASSERT_GT(right, 64);
  // Four pixels past the first red one keeps the pick off the outline and on the front face, where
  // x lies above 1.5.
  EXPECT_EQ(view.bridge().PickPoint(pack_window_point(right + 4, 48), world), shape);
  EXPECT_GT(world[0], 1.5);

  view.bridge().RequestReinitialize();
  view.bridge().Draw(nullptr);
  // The request is a flag that stays set until a Draw has served it.
  EXPECT_FALSE(view.bridge().ReinitializeRequested());
  EXPECT_GT(view.bridge().LastDrawTime(), 0.0);
  // Loose bounds, since the time depends on the machine; they only show that a plausible duration
  // was stored.
  EXPECT_LT(view.bridge().LastDrawTime(), 10.0);
}

}  // namespace
}  // namespace scene_test
