// Shapes into a real OpenGL model container, read back as it stores them.
#include "convert_test_support.h"
#include "lib3d/gl/gl_modelar.h"
#include "lib3d/shape/ofu_shape.h"
#include "platform/gl/device_context.h"

#include <gtest/gtest.h>

namespace {

COfuShape square_shape(double size) {
  COfuShape shape;
  shape.AddGeometry(new COfuPolygon(convert_test::polygon({{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}})));
  return shape;
}

TEST(ModelarShapes, AddShapeStoresTheConvertedPrimitiveAndChangeShapeReplacesEveryPart) {
  // Declared before the modelar, which is given its address, so it is destroyed after it.
  platform::gl::WindowTarget dc(platform::WindowHandle::none);  // the screen
  CO3duGLModelar modelar;
  ASSERT_EQ(modelar.Initialize(&dc, _R3idViewport{0, 0, 32, 32}), 1);

  COfuShape shape = square_shape(1);
  // A default 2D polygon contributes no set, so the stored list still has just one.
  shape.AddGeometry(new COfuPolygon2D());
  _OfuPosition* position = modelar.AddShape(shape, 0, 0);
  ASSERT_NE(position, nullptr);
  CO3duPrimitive stored;
  modelar.GetPrimitive(position, stored, O3DU_PART_ALL);
  ASSERT_EQ(stored.m_polygonList.GetSize(), 1);
  EXPECT_EQ(stored.m_polygonList[0].m_type, O3DU_LINE_STRIP);
  // The outline repeats its first corner to close: four corners make five vertices.
  EXPECT_EQ(stored.m_polygonList[0].m_vertexList.GetSize(), 5);

  OfuMatrix4x4 moved;
  moved.m[12] = 5;
  modelar.SetMatrix(position, moved);
  // Matrix and draw mode are set away from their defaults so that the checks at the end can tell
  // whether ChangeShape resets them.
  modelar.SetDrawMode(position, O3DU_DRAW_HIDDEN);
  COfuShape bigger = square_shape(2);
  bigger.AddGeometry(new COfuPolygon(convert_test::polygon({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}})));
  // The last argument is 1 here and 0 in AddShape, and the result is filled triangles instead of
  // an outline. The position stays the same, so handles already held remain usable.
  EXPECT_EQ(modelar.ChangeShape(position, bigger, 0, 1), position);
  CO3duPrimitive changed;
  modelar.GetPrimitive(position, changed, O3DU_PART_ALL);
  ASSERT_EQ(changed.m_polygonList.GetSize(), 2);
  EXPECT_EQ(changed.m_polygonList[0].m_type, O3DU_INDEXED_TRIANGLES);
  // The square splits into two triangles; the added triangle below needs one.
  EXPECT_EQ(changed.m_polygonList[0].m_indexList.GetSize(), 2);
  // Corner 2 is (2, 2, 0) in the new square; the old one would give 1.
  EXPECT_EQ(changed.m_polygonList[0].m_vertexList[2].position.x, 2.0);
  EXPECT_EQ(changed.m_polygonList[1].m_indexList.GetSize(), 1);
  // The fresh primitive's defaults replace the matrix and the draw mode.
  OfuMatrix4x4 matrix;
  modelar.GetMatrix(position, matrix);
  EXPECT_EQ(matrix.m[12], 0.0);
  EXPECT_EQ(modelar.GetDrawMode(position), CO3duPrimitive().m_drawMode);
}

}  // namespace
