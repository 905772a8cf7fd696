// Shapes are drawn from buffer objects kept between frames: what changes
// after a frame must reach the next one, sets drawn together must keep
// their own vertices and materials, and the buffers must survive the
// contexts made again for captures and re-initialisation.
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

namespace {

using lib3d_test::flat_material;
using lib3d_test::GlView;
using lib3d_test::kBlack;
using lib3d_test::kLitGreen;
using lib3d_test::kLitRed;
using lib3d_test::near;
using lib3d_test::Rgb;

// A fan facing the camera at depth 0 over x0..x1 and z -h..h, with extra
// corners along its top edge so that sets of one shape differ in length.
CO3duTrianglePolys fan(double x0, double x1, double h, int corners, const _OfuMaterial& material) {
  CO3duTrianglePolys set;
  set.m_type = O3DU_TRIANGLE_FAN;
  set.m_material = material;
  auto add = [&](double x, double z) {
    _R3idVertex v;
    v.position = OfuVector3(x, 0, z);
    v.normal = OfuVector3(0, -1, 0);
    set.m_vertexList.Add(v);
  };
  add(x0, -h);
  add(x1, -h);
  for (int i = 0; i < corners - 2; ++i) add(x1 - (x1 - x0) * i / (corners - 2), h);
  add(x0, h);
  return set;
}

::testing::AssertionResult Is(const Rgb& got, const Rgb& want) {
  if (near(got, want, 3)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got[0] << "," << got[1] << "," << got[2];
}

TEST(GlBuffers, ChangesAfterAFrameReachTheNextFrame) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  _OfuPosition* shape = view.add(lib3d_test::facing_quad(0, 0.5, flat_material(0.8f, 0.2f, 0.2f)));
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitRed));

  // The stored vertices move by +1.5 in x (about 22 pixels).
  OfuMatrix4x4 shift;
  shift.m[12] = 1.5;
  view.model().MoveShape(shape, shift);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kBlack));
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitRed));

  // A new material, then the first geometry again through the same shape.
  CO3duPrimitive green = lib3d_test::facing_quad(0, 0.5, flat_material(0.2f, 0.8f, 0.2f));
  view.model().ChangePrimitive(shape, green, O3DU_PART_MATERIAL);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitGreen));
  view.model().ChangePrimitive(shape, green, O3DU_PART_GEOMETRY);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitGreen));
  EXPECT_TRUE(Is(view.pixel(54, 32), kBlack));

  // A removed shape's handle comes back for a new shape, which is drawn
  // from its own data.
  view.model().RemoveShapeAt(shape);
  _OfuPosition* again = view.add(lib3d_test::facing_quad(0, 0.5, flat_material(0.8f, 0.2f, 0.2f)));
  EXPECT_NE(again, nullptr);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitRed));
}

TEST(GlBuffers, SetsDrawnTogetherKeepTheirOwnVerticesAndMaterials) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  const _OfuMaterial red = flat_material(0.8f, 0.2f, 0.2f);
  const _OfuMaterial green = flat_material(0.2f, 0.8f, 0.2f);
  // Red of 4 and 6 corners side by side, then green, then red again: the
  // two first go to OpenGL together, the others alone.
  CO3duPrimitive shape;
  shape.m_polygonList.Add(fan(-1.9, -1.1, 0.3, 4, red));
  shape.m_polygonList.Add(fan(-0.9, -0.1, 0.3, 6, red));
  shape.m_polygonList.Add(fan(0.1, 0.9, 0.3, 4, green));
  shape.m_polygonList.Add(fan(1.1, 1.9, 0.3, 5, red));
  ASSERT_NE(view.model().AddPrimitive(shape), nullptr);
  view.draw();
  // Centres of the four fans and the gaps between them.
  const int at[4] = {9, 25, 39, 54};
  const Rgb want[4] = {kLitRed, kLitRed, kLitGreen, kLitRed};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(Is(view.pixel(at[i], 32), want[i])) << "fan " << i;
  }
  for (int gap : {17, 32, 47}) EXPECT_TRUE(Is(view.pixel(gap, 32), kBlack)) << "gap at " << gap;
  // Above and below the fans: nothing.
  EXPECT_TRUE(Is(view.pixel(25, 20), kBlack));
  EXPECT_TRUE(Is(view.pixel(25, 44), kBlack));

  // The second set turned half transparent waits for the deferred pass and
  // blends over the black background; its neighbour stays opaque.
  CO3duPrimitive changed = shape;
  changed.m_polygonList[1].m_material.diffuse.a = 0.5f;
  CO3duPosList positions;
  view.model().GetPosArray(positions);
  view.model().ChangePrimitive(positions[0], changed, O3DU_PART_MATERIAL);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(9, 32), kLitRed));
  EXPECT_TRUE(Is(view.pixel(25, 32), (Rgb{102, 26, 26})));
}

TEST(GlBuffers, CapturesAndContextsMadeAgainDrawTheSameShapes) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  view.add(lib3d_test::facing_quad(0, 0.5, flat_material(0.8f, 0.2f, 0.2f)));
  view.draw();
  ASSERT_TRUE(Is(view.pixel(32, 32), kLitRed));

  _OfuBitmap picture;
  ModelarToOfuBitmap(view.model(), picture, _OFURECT{0, 0, 64, 64}, view.dc());
  const std::uint8_t* centre = picture.pixels.GetData() + 32 * 192 + 3 * 32;
  EXPECT_TRUE(Is(Rgb{centre[2], centre[1], centre[0]}, kLitRed));
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitRed));

  ASSERT_EQ(view.model().Initialize(view.dc()), 1);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitRed));

  // Finalize lets the shapes go with their buffers; shapes added after the
  // next initialisation are drawn from buffers of their own.
  _R3idCamera camera;
  view.model().GetCamera(camera);
  OfuLight head;
  view.model().GetLight(0, head);
  view.model().Finalize();
  ASSERT_EQ(view.model().Initialize(view.dc()), 1);
  view.model().SetCamera(camera);
  view.model().SetLight(0, head);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kBlack));
  view.add(lib3d_test::facing_quad(0, 0.5, flat_material(0.2f, 0.8f, 0.2f)));
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitGreen));
}

}  // namespace
