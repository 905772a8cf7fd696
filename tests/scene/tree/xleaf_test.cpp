#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/dc/raster_dc.h"
#include "scene/tree/xleaf.h"
#include "tests/scene/tree/facing_square.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::FacingSquare;
using scene_test::SceneFixture;

TEST(XLeaf, VerticesGiveAreaNormalsAndColour) {
  SceneFixture s;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "i");
  XLeaf face(item, 1000);
  EXPECT_EQ(face.colour, 0xFFFFFF);
  const ScenePoint rect[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
  face.SetVertices(rect, 4, -1, nullptr);
  EXPECT_EQ(face.vertex_count(), 4);
  EXPECT_DOUBLE_EQ(face.area, 5000);
  EXPECT_EQ(face.colour, 0xFFFFFF);
  for (const ScenePoint& n : face.normals()) EXPECT_DOUBLE_EQ(n.z, 1);
  const ScenePoint clockwise[] = {{0, 0, 0}, {0, 50, 0}, {100, 50, 0}, {100, 0, 0}};
  face.SetVertices(clockwise, 4, 0x102030, nullptr);
  EXPECT_DOUBLE_EQ(face.area, 5000);
  EXPECT_EQ(face.colour, 0x102030);
  face.SetVertices(rect, 0, 5, nullptr);
  EXPECT_EQ(face.vertex_count(), 4);
  EXPECT_EQ(face.colour, 0x102030);
  face.FreeVertices();
  FacePlane plane;
  EXPECT_EQ(face.GetWorldPlane(&plane), 0);
  double largest = 0, smallest = 0;
  EXPECT_EQ(face.ComputeDepth(&largest, &smallest), -1);
  EXPECT_EQ(largest, -1);
  EXPECT_EQ(smallest, std::numeric_limits<double>::max());
  EXPECT_EQ(face.DrawGdi(nullptr), 0);
  EXPECT_FALSE(face.HitTestScreen(0));
}

std::int64_t packed(int x, int y) { return static_cast<std::int64_t>(static_cast<std::uint32_t>(x)) | static_cast<std::int64_t>(y) << 32; }

TEST(XLeaf, DrawGdiFillsTheProjectedFaceAndDrawsNormalTicks) {
  FacingSquare f;
  platform::RasterDc dc(200, 200);
  EXPECT_EQ(f.face->DrawGdi(nullptr), 1);
  EXPECT_NEAR(f.face->WorldPoints()[2].z, 50, 1e-9);
  EXPECT_EQ(f.face->DrawGdi(&dc), 1);
  const QImage& img = dc.image();
  const QRgb inside = img.pixel(100, 100);
  EXPECT_NE(inside & 0xFFFFFF, 0u);
  EXPECT_NE(inside & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(img.pixel(10, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(img.pixel(100, 60) & 0xFFFFFF, 0u);  // above the square, between the ticks
  int white = 0;
  for (int y = 60; y < 76; ++y)
    for (int x = 70; x < 81; ++x) white += (img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GE(white, 8);

  EXPECT_TRUE(f.face->HitTestScreen(packed(100, 100)));
  EXPECT_TRUE(f.face->HitTestScreen(packed(110, 90)));
  EXPECT_FALSE(f.face->HitTestScreen(packed(10, 10)));
  EXPECT_FALSE(f.face->HitTestScreen(packed(100, 60)));
}

TEST(XLeaf, DepthAndWorldPlane) {
  FacingSquare f;
  double largest = 0, smallest = 0;
  const double depth = f.face->ComputeDepth(&largest, &smallest);
  EXPECT_NEAR(depth, std::sqrt(200.0 * 200 + 50 * 50 + 50 * 50), 1e-9);
  EXPECT_EQ(largest, depth);
  FacePlane plane;
  ASSERT_EQ(f.face->GetWorldPlane(&plane), 1);
  EXPECT_NEAR(plane.point.x, 0, 1e-9);
  EXPECT_NEAR(plane.point.y, 50, 1e-9);
  EXPECT_NEAR(plane.point.z, -50, 1e-9);
  EXPECT_NEAR(plane.normal.x, -1, 1e-12);

  // Moving the trunk moves the face's world.
  f.trunk->head_record().position[0] = 100;
  f.trunk->UpdateWorldTransforms(0);
  EXPECT_NEAR(f.face->ComputeDepth(nullptr, nullptr), std::sqrt(300.0 * 300 + 50 * 50 + 50 * 50), 1e-9);
  EXPECT_NEAR(f.face->world_normal().x, -1, 1e-12);
}

}  // namespace
