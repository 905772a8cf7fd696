// Plain shapes are drawn from batches of world-space vertices made once and
// kept between frames: whatever changes a member after a frame (its matrix,
// material, visibility, transparency, removal, a new shape) must show on
// the next frame, members must keep their own matrices and lighting, and
// shapes in one batch must not disturb those in another.
#include "tests/lib3d/gl_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using lib3d_test::flat_material;
using lib3d_test::GlView;
using lib3d_test::kBlack;
using lib3d_test::kLitGreen;
using lib3d_test::kLitRed;
using lib3d_test::near;
using lib3d_test::Rgb;

::testing::AssertionResult Is(const Rgb& got, const Rgb& want) {
  if (near(got, want, 4)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got[0] << "," << got[1] << "," << got[2];
}

OfuMatrix4x4 moved(double x, double z) {
  OfuMatrix4x4 m;
  m.m[12] = x;
  m.m[14] = z;
  return m;
}

// A quad facing the camera, placed by its matrix (the stored vertices stay
// round the origin).
CO3duPrimitive placed_quad(double x, double z, const _OfuMaterial& material) {
  CO3duPrimitive p = lib3d_test::facing_quad(0, 0.5, material);
  p.m_matrix = moved(x, z);
  return p;
}

// Three quads at window x 10, 32 and 54 (y 32), after enough shapes out of
// sight that they share no batch with the first ones.
struct Row {
  explicit Row(GlView& view) : view(view) {
    for (int i = 0; i < 12000; ++i) view.add(placed_quad(1000 + i, 0, flat_material(0.8f, 0.2f, 0.2f)));
    for (int i = 0; i < 3; ++i) shapes.push_back(view.add(placed_quad(1.5 * (i - 1), 0, flat_material(0.8f, 0.2f, 0.2f))));
  }
  void change(int i, CO3duPrimitive primitive, long parts) { view.model().ChangePrimitive(shapes[i], primitive, parts); }

  GlView& view;
  std::vector<_OfuPosition*> shapes;
};

TEST(GlBatches, ChangesToAMemberAfterAFrameShowOnTheNextFrame) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  Row row(view);
  view.draw();
  for (int x : {10, 32, 54}) EXPECT_TRUE(Is(view.pixel(x, 32), kLitRed)) << x;

  // Moved up by its matrix: about 18 pixels.
  OfuMatrix4x4 up = moved(0, 1.2);
  view.model().SetMatrix(row.shapes[1], up);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kBlack));
  EXPECT_TRUE(Is(view.pixel(32, 14), kLitRed));

  // Recoloured; the others keep their colour.
  row.change(0, placed_quad(-1.5, 0, flat_material(0.2f, 0.8f, 0.2f)), O3DU_PART_MATERIAL);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(10, 32), kLitGreen));
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitRed));
  EXPECT_TRUE(Is(view.pixel(32, 14), kLitRed));

  // Hidden, then shown again.
  CO3duPrimitive hidden = placed_quad(1.5, 0, flat_material(0.8f, 0.2f, 0.2f));
  hidden.m_drawMode = O3DU_DRAW_HIDDEN;
  row.change(2, hidden, O3DU_PART_DRAW_MODE);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(54, 32), kBlack));
  EXPECT_TRUE(Is(view.pixel(10, 32), kLitGreen));
  hidden.m_drawMode = 0;
  row.change(2, hidden, O3DU_PART_DRAW_MODE);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitRed));

  // Made half transparent: blended over the black background.
  row.change(0, placed_quad(-1.5, 0, flat_material(0.2f, 0.8f, 0.2f, 0.5f)), O3DU_PART_MATERIAL);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(10, 32), (Rgb{26, 102, 26})));
  // And opaque again.
  row.change(0, placed_quad(-1.5, 0, flat_material(0.2f, 0.8f, 0.2f)), O3DU_PART_MATERIAL);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(10, 32), kLitGreen));

  // Its vertices moved by MoveShape (its matrix stays).
  OfuMatrix4x4 down = moved(0, -2.4);
  view.model().MoveShape(row.shapes[1], down);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 14), kBlack));
  EXPECT_TRUE(Is(view.pixel(32, 50), kLitRed));

  // Removed; a new shape takes the place.
  view.model().RemoveShapeAt(row.shapes[1]);
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 50), kBlack));
  view.add(placed_quad(0, 0, flat_material(0.2f, 0.8f, 0.2f)));
  view.draw();
  EXPECT_TRUE(Is(view.pixel(32, 32), kLitGreen));
  EXPECT_TRUE(Is(view.pixel(10, 32), kLitGreen));
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitRed));
}

TEST(GlBatches, MembersAreLitThroughTheirOwnMatrices) {
  GlView view(64, 64);
  ASSERT_TRUE(view.ready());
  // A cube turned 45 degrees about z shows two faces at 45 degrees to the
  // headlight: each lit at cos 45 of its colour. Its normals must turn
  // with it: unturned, one face would face the light and the other lie
  // edge-on and stay black.
  CO3duPrimitive cube = lib3d_test::cube(0.5f, flat_material(0.8f, 0.2f, 0.2f));
  const double c = std::sqrt(0.5);
  cube.m_matrix.m[0] = c;
  cube.m_matrix.m[1] = c;
  cube.m_matrix.m[4] = -c;
  cube.m_matrix.m[5] = c;
  view.add(cube);
  // Sheared (x grows with y) in its own plane y = 0: its points stay, and
  // its normal, turned by the inverse transpose, still faces the light.
  // Turned by the matrix itself it would lean 45 degrees away.
  CO3duPrimitive flat = placed_quad(1.5, 0, flat_material(0.8f, 0.2f, 0.2f));
  flat.m_matrix.m[4] = 1;
  view.add(flat);
  view.draw();
  const Rgb side{144, 36, 36};
  EXPECT_TRUE(Is(view.pixel(27, 32), side));
  EXPECT_TRUE(Is(view.pixel(37, 32), side));
  EXPECT_TRUE(Is(view.pixel(54, 32), kLitRed));
}

}  // namespace
