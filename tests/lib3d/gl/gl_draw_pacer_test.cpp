// A frame of many batches must not have the driver hold the whole frame's
// work at once: the software rasterizer bins every triangle it is given
// before it fills a pixel, and keeps the room of its bins for the frames
// after, unless the drawing is sent off as it goes.
#include "tests/lib3d/gl_test_scene.h"
#include "tests/support/heap_in_use.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using lib3d_test::flat_material;
using lib3d_test::GlView;

// n x n quads facing the camera over the whole view, at depth y.
CO3duPrimitive quad_grid(int n, double y, float alpha = 1) {
  CO3duPrimitive p;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      CO3duTrianglePolys quad;
      quad.m_type = O3DU_TRIANGLE_FAN;
      quad.m_material = flat_material(0.2f, 0.6f, 0.2f, alpha);
      for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}) {
        _R3idVertex v;
        v.position = OfuVector3(-4.0 + 8.0 * a / n, y, -3.0 + 6.0 * b / n);
        v.normal = OfuVector3(0, -1, 0);
        quad.m_vertexList.Add(v);
      }
      p.m_polygonList.Add(quad);
    }
  }
  return p;
}

TEST(DrawPacer, AFrameOfManyBatchesLeavesTheDriverAFewBatchesOfWork) {
  GlView view(320, 240);
  ASSERT_TRUE(view.ready());
  for (int k = 0; k < 24; ++k) view.add(quad_grid(80, 0.01 * k));  // 300,000 triangles
  const std::size_t before = test_support::heap_in_use();
  view.draw();
  ASSERT_GE(view.model().m_structure.m_batches.All().size(), 10u);
  EXPECT_NE(view.pixel(160, 120), lib3d_test::kBlack);
  // The batches' buffers (some 6 MiB) and the room of about two sends of
  // the driver's work (10-13 MiB in all); with the frame sent whole, 42 MiB.
  const std::size_t held = test_support::heap_in_use() - before;
  EXPECT_LT(held, std::size_t{24} << 20) << held / 1024 << " KiB";
}

// Translucent shapes are drawn one by one from buffers of their own, twice
// in the deferred pass: sent off in pieces all the same.
TEST(DrawPacer, AFrameOfManyTranslucentShapesIsSentOffInPieces) {
  GlView view(320, 240);
  ASSERT_TRUE(view.ready());
  for (int k = 0; k < 24; ++k) view.add(quad_grid(80, 0.01 * k, 0.5f));
  const std::size_t before = test_support::heap_in_use();
  view.draw();
  EXPECT_TRUE(view.model().m_structure.m_batches.All().empty());
  EXPECT_NE(view.pixel(160, 120), lib3d_test::kBlack);
  // Their buffers (some 14 MiB) and about two sends (26 MiB in all); with
  // the frame sent whole, 50 MiB.
  const std::size_t held = test_support::heap_in_use() - before;
  EXPECT_LT(held, std::size_t{36} << 20) << held / 1024 << " KiB";
}

}  // namespace
