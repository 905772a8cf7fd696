/*
 * Checks the geometry helpers of XLeaves, from arcs and volumes to the normals of cones, cylinders
 * and bent grids, against values worked out by hand. Most cases call a helper directly with
 * literal arguments and need no scene. The cylinder volumes need a fixture just to get a record,
 * and the bent band also needs a bridge, because the normals handed over are read back from its
 * face records. Results that pass through trigonometry are compared within a small tolerance,
 * while values that must be hit exactly, such as the last limit of a sphere cell, are compared for
 * equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/geometry/small_geometry.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::SceneFixture;

TEST(GeneratorOps, ArcsOfEllipses) {
  EXPECT_DOUBLE_EQ(XLeaves::EllipseParamAngle(100, 100, 30), 30);
  EXPECT_EQ(XLeaves::EllipseParamAngle(100, 50, 0), 0);
  // The tangent is scaled by the ratio of the axes: tan 45 = 1 times 100 / 50 gives 2, so the
  // angle becomes about 63.43 degrees.
  EXPECT_NEAR(XLeaves::EllipseParamAngle(100, 50, 45), std::atan2(2.0, 1.0) * 180 / kScenePi, 1e-12);

  // A sweep of 0 stands for the whole turn, not for an empty arc. The end is start plus sweep, 30
  // + 360 = 390, and is not wrapped back below 360.
  const ArcSpan full = XLeaves::NormalizeArc(0, 30, 100, 0);
  EXPECT_EQ(full.partial, 0);
  EXPECT_DOUBLE_EQ(full.sweep, 360);
  EXPECT_DOUBLE_EQ(full.start, 30);
  EXPECT_DOUBLE_EQ(full.end, 390);
  EXPECT_EQ(XLeaves::NormalizeArc(360, 0, 100, 100).partial, 0);
  EXPECT_EQ(XLeaves::NormalizeArc(0.0001, 0, 100, 100).partial, 1);  // 1e-4 itself is a sweep

  // Equal axes leave the angles as they are, so a sweep of 90 from -30 ends at 60.
  const ArcSpan part = XLeaves::NormalizeArc(90, -30, 100, 100);
  EXPECT_EQ(part.partial, 1);
  EXPECT_NEAR(part.start, -30, 1e-9);  // 330 read back as an angle of atan2
  EXPECT_NEAR(part.sweep, 90, 1e-9);
  EXPECT_NEAR(part.end, 60, 1e-9);
}

TEST(GeneratorOps, CylinderVolumes) {
  SceneFixture s;
  COBJECTA& r = SceneFixture::AddItem(s.NewTrunk("t"), "c")->record();
  r.sizes[0] = 20;
  r.sizes[2] = 30;
  r.dtop = 180;
  r.thickness_switch = 1;
  r.thickness[0] = 2;
  // sizes[1] is not set, so the depth comes out as the width, 20. The radius is 10 and dtop = 180
  // keeps half the turn: 10 * 10 * 30 * pi / 2 is about 4712.4.
  const CylinderParams whole = XLeaves::ComputeCylinderVolume(r, 0);
  EXPECT_EQ(whole.depth, 20);
  EXPECT_EQ(whole.top_width, 20);
  EXPECT_NEAR(whole.volume, 100 * 30 * kScenePi / 2, 1e-9);
  EXPECT_NEAR(whole.bottom_area, 100 * kScenePi / 2, 1e-9);
  EXPECT_EQ(whole.thickness_switch, 1);
  EXPECT_EQ(whole.bottom_thickness, 2);
  // The second argument 1 makes the top a point, which gives a third of the cylinder's volume,
  // about 1570.8.
  const CylinderParams cone = XLeaves::ComputeCylinderVolume(r, 1);
  EXPECT_EQ(cone.top_width, 0);
  EXPECT_NEAR(cone.volume, 100 * 30 * kScenePi / 3 / 2, 1e-9);
  r.sizes[1] = 10;  // an elliptic base halves both
  EXPECT_NEAR(XLeaves::ComputeCylinderVolume(r, 1).volume, cone.volume / 2, 1e-9);
}

TEST(GeneratorOps, SphereCellsEndExactlyOnTheirLimits) {
  // Each direction has a start, an end and a step: cell 1 runs from 1 * 0.1 to 2 * 0.1. Elevation
  // is counted down from 90, so elevation1 is smaller than elevation0.
  const CellAngles inner = XLeaves::SphereCellAngles(1, 1, 3, 3, 0, 0.3, 0.1, 0, 0.3, 0.1);
  EXPECT_DOUBLE_EQ(inner.longitude0, 0.1);
  EXPECT_DOUBLE_EQ(inner.longitude1, 0.2);
  EXPECT_DOUBLE_EQ(inner.elevation0, 90 - 0.1);
  EXPECT_DOUBLE_EQ(inner.elevation1, 90 - 0.2);
  const CellAngles last = XLeaves::SphereCellAngles(2, 2, 3, 3, 0, 0.3, 0.1, 0, 0.3, 0.1);
  // In doubles 3 * 0.1 is 0.30000000000000004, so equality with 0.3 holds only if the last cell
  // takes the limit itself instead of a computed step. Otherwise neighbouring surfaces could miss
  // each other by a rounding error.
  EXPECT_EQ(last.longitude1, 0.3);
  EXPECT_EQ(last.elevation1, 90 - 0.3);
}

// A ring of 13 points (12 sides) whose last repeats its first.
std::vector<ScenePoint> ring(double radius, double z) {
  std::vector<ScenePoint> out;
  for (int k = 0; k <= 12; ++k) {
    // k % 12 gives the last point angle 0 again, so it equals the first bit for bit. The sine of a
    // full 2 * pi would leave a tiny remainder instead of 0.
    const double a = 2 * kScenePi * (k % 12) / 12;
    out.push_back({radius * std::cos(a), radius * std::sin(a), z});
  }
  return out;
}

TEST(GeneratorOps, ConeSideNormalsSmoothUnlessTheRingIsOpen) {
  const std::vector<ScenePoint> base = ring(100, 0);
  const ScenePoint apex{0, 0, 100};
  ScenePoint n[2];
  // The return value is the normal of side 0 alone, while n receives the normals at its two base
  // vertices.
  const ScenePoint own = XLeaves::ConeSideNormals(apex, base.data(), 13, 0, 1, 1.0, n);
  // Closed: the first vertex lies between the last and the first side.
  EXPECT_NEAR(n[0].y, 0, 1e-12);
  // Sides 11 and 0 face 15 degrees to either side of +x, so their y parts cancel and x stays
  // positive.
  EXPECT_GT(n[0].x, 0);
  EXPECT_NEAR(vec3_length(n[0]), 1, 1e-12);
  // With the flag 0 the ring is open and vertex 0 has no side before it, so it keeps the normal of
  // side 0.
  XLeaves::ConeSideNormals(apex, base.data(), 13, 0, 0, 1.0, n);
  EXPECT_NEAR(n[0].x, own.x, 1e-12);
  EXPECT_NEAR(n[0].y, own.y, 1e-12);
  // Side 11 is the last of 12, so in an open ring its second vertex has no next side to share
  // with. The factor -1.0 turns only the normals written to n; the returned one keeps its
  // direction, hence the minus signs below.
  const ScenePoint last = XLeaves::ConeSideNormals(apex, base.data(), 13, 11, 0, -1.0, n);
  EXPECT_NEAR(n[1].x, -last.x, 1e-12);
  EXPECT_NEAR(n[1].z, -last.z, 1e-12);
}

TEST(GeneratorOps, CylinderSideNormalsOpenEndsPointRadially) {
  const std::vector<ScenePoint> bottom = ring(100, 0);
  const std::vector<ScenePoint> top = ring(100, 50);
  std::vector<ScenePoint> sides(12);
  // The side normals have to be filled in first, as CylinderSideNormals is handed this array.
  XLeaves::CylinderSideFaces(top.data(), bottom.data(), 13, sides.data());
  ScenePoint n[4];
  XLeaves::CylinderSideNormals(sides.data(), bottom.data(), 13, 0, 0, 1.0, n);
  EXPECT_NEAR(n[0].x, 1, 1e-12);  // second[0] = (100, 0, 0)
  EXPECT_NEAR(n[0].y, 0, 1e-12);
  // Corners 0 and 3 lie on one vertical edge and corners 1 and 2 on the other, so each pair shares
  // a normal.
  EXPECT_EQ(n[3].x, n[0].x);
  EXPECT_EQ(n[1].y, n[2].y);
  XLeaves::CylinderSideNormals(sides.data(), bottom.data(), 13, 11, 0, 1.0, n);
  EXPECT_NEAR(n[1].x, 1, 1e-12);  // second[12] repeats second[0]
  XLeaves::CylinderSideNormals(sides.data(), bottom.data(), 13, 0, 1, 1.0, n);
  EXPECT_NEAR(n[0].x, 1, 1e-12);  // closed: between the neighbours, also radial here
  EXPECT_NEAR(n[0].z, 0, 1e-12);
}

TEST(GeneratorOps, BendTurnsAboutTheAxis) {
  // The turn is about the x axis, so x stays 5. A quarter turn at distance 100 takes the point
  // from 0 to 100 in both y and z.
  const ScenePoint p = XLeaves::BendPoint({5, 0, 0}, Bend{100, 0, 1});
  EXPECT_DOUBLE_EQ(p.x, 5);
  EXPECT_DOUBLE_EQ(p.y, 100);
  EXPECT_DOUBLE_EQ(p.z, 100);
}

}  // namespace

namespace {

// A square band of 2 rows and 4 columns around the z axis.
TEST(GeneratorOps, BentFacesSmoothAcrossCellsAndWrapRound) {
  SceneFixture s;
  CBusMDL bridge;
  s.host.bridge = &bridge;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "band");
  item->record().normals_mode = 2;
  item->record().colour.rgb = 0x0A0B0C;
  const double corner[4][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  std::vector<StoredBentFace> cells(8);
  StoredBentFace spare;
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 4; ++k) {
      const double* a = corner[k];
      const double* b = corner[(k + 1) % 4];
      const double z0 = 10.0 * i, z1 = z0 + 10;
      // The flag is 1 for row 1, column 2 alone, which clears cell 1 * 4 + 2 = 6. Storing a
      // cleared cell still returns 1.
      EXPECT_EQ(item->StoreBentFace(5000 + k, nullptr, i == 1 && k == 2 ? 1 : 0, cells.data(), i * 4 + k,
                                    {a[0], a[1], z0}, {b[0], b[1], z0}, {b[0], b[1], z1}, {a[0], a[1], z1}),
                1);
    }
  EXPECT_EQ(cells[0].colour.rgb, 0x0A0B0C);
  item->AddBentFaces(cells.data(), &spare, 2, 4, 0, 5000, 0, 1, 3, 2);
  ASSERT_EQ(item->face_count(), 7);  // the cleared cell is left out
  // Face numbers go by column, 5000 + k, in both rows. With cell 6 left out, index 6 is row 1,
  // column 3, and so has the same number as index 3.
  EXPECT_EQ(item->face(3)->face_number, 5003);
  EXPECT_EQ(item->face(6)->face_number, 5003);
  // The first cell's first corner lies between the last column (-y) and
  // the first (+x): its normal is their mean, wrapped round the band.
  const FaceRecord& first = bridge.face_records()[0];
  // The mean of (1, 0, 0) and (0, -1, 0) has to be brought back to length 1, which makes each part
  // 1 / sqrt(2).
  const double r = 1 / std::sqrt(2.0);
  EXPECT_NEAR(first.normals[0].x, r, 1e-12);
  EXPECT_NEAR(first.normals[0].y, -r, 1e-12);
  EXPECT_NEAR(first.normals[0].z, 0, 1e-12);
  // The second corner lies between column 0 (+x) and column 1 (+y), so here y is positive.
  EXPECT_NEAR(first.normals[1].y, r, 1e-12);

  // Open grids do not wrap: the first corner keeps its own column's normal.
  bridge.ClearFaceRecords();
  item->AddBentFaces(cells.data(), &spare, 2, 4, 1, 5000, 0, 1, 3, 2);
  EXPECT_NEAR(bridge.face_records()[0].normals[0].x, 1, 1e-12);
  EXPECT_NEAR(bridge.face_records()[0].normals[0].y, 0, 1e-12);
  // Flat shading unless the record asks for smooth normals.
  item->record().normals_mode = 1;
  // Clearing makes record 0 come from the next call. The one left by the open grid also has x = 1
  // and would pass without proving anything.
  bridge.ClearFaceRecords();
  item->AddBentFaces(cells.data(), &spare, 2, 4, 0, 5000, 0, 1, 3, 2);
  EXPECT_NEAR(bridge.face_records()[0].normals[0].x, 1, 1e-12);
}

}  // namespace

namespace {

TEST(GeneratorOps, PointsAndRanges) {
  // The tolerance holds for each coordinate by itself: these points are about 1.27e-6 apart and
  // still count as equal.
  EXPECT_EQ(point_equals({1, 2, 3}, {1 + 0.9e-6, 2, 3 - 0.9e-6}), 1);
  EXPECT_EQ(point_equals({1, 2, 3}, {1, 2 + 1e-6, 3}), 0);
  // Both bounds belong to the range.
  EXPECT_EQ(int_in_range(3, 5, 3), 1);
  EXPECT_EQ(int_in_range(3, 5, 5), 1);
  EXPECT_EQ(int_in_range(3, 5, 6), 0);
  EXPECT_EQ(int_in_range(3, 5, 2), 0);
}

}  // namespace
