/*
 * Checks that geometries keep their type codes and own their contents through cloning and
 * assignment, and that a shape owns the geometries added to it. Two helpers build polygons whose
 * fields hold distinct values, so a field lost in a copy shows up. Copies are then changed and the
 * originals read again to prove that nothing is shared. For shapes, a counting geometry tracks how
 * many objects are alive.
 */
#include "lib3d/core/ofu_records.h"
#include "lib3d/shape/ofu_geometry.h"
#include "lib3d/shape/ofu_shape.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

COfuPolygon square_hole(double size) {
  COfuPolygon hole;
  // Corner 1 has x equal to size, which is how the tests tell one hole from another: 1 for the
  // first, 2 for the second.
  hole.m_points.Add(OfuVector3(0, 0, 0));
  hole.m_points.Add(OfuVector3(size, 0, 0));
  hole.m_points.Add(OfuVector3(size, size, 0));
  return hole;
}

COfuHolePolygon polygon_with_two_holes() {
  COfuHolePolygon polygon;
  polygon.m_points.Add(OfuVector3(-10, -10, 0));
  polygon.m_points.Add(OfuVector3(10, -10, 0));
  polygon.m_points.Add(OfuVector3(0, 10, 0));
  polygon.m_holes.Add(square_hole(1));
  polygon.m_holes.Add(square_hole(2));
  polygon.m_textureDir = OfuVector3(1, 1, 0);
  polygon.m_textureOffset = OfuVector3(0.5, 0, 0);
  // The hole polygon has a texture direction of its own that hides the base's. The qualified name
  // reaches the second one, and the two get different values so that a mix-up is seen.
  polygon.COfuPolygon::m_textureDir = OfuVector3(0, 1, 0);
  polygon.m_textureNo = 2;
  polygon.m_material.power = 9.0f;
  return polygon;
}

TEST(OfuGeometry, ConstructorsSetTheTypeCodes) {
  EXPECT_EQ(COfuGeometry().m_type, 0);
  EXPECT_EQ(COfuPolygon().m_type, 3);
  EXPECT_EQ(COfuPolygon2D().m_type, 4);
  EXPECT_EQ(COfuHolePolygon().m_type, 5);
  EXPECT_EQ(COfuHolePolygon2D().m_type, 6);
  EXPECT_EQ(COfuHoleExtruded().m_type, 8);
  EXPECT_EQ(COfuFiniteColumn().m_type, 10);
  const COfuExtruded extruded;
  EXPECT_EQ(extruded.m_type, 7);
  EXPECT_EQ(extruded.m_closeStart, 0);
  EXPECT_EQ(extruded.m_closeEnd, 0);
  // The plain extrusion's face is a polygon without holes, code 3; the hole extrusion below has a
  // face with code 5.
  EXPECT_EQ(extruded.m_startFace.m_type, 3);
}

TEST(OfuGeometry, CloneOfAHolePolygonIsAnIndependentHolePolygon) {
  const COfuHolePolygon original = polygon_with_two_holes();
  // Cloning through the base reference proves that Clone is virtual; a sliced copy would make the
  // cast below give null.
  std::unique_ptr<COfuGeometry> clone(static_cast<const COfuGeometry&>(original).Clone());
  auto* copy = dynamic_cast<COfuHolePolygon*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_type, 5);
  ASSERT_EQ(copy->m_holes.GetSize(), 2);
  EXPECT_EQ(copy->m_holes[1].m_points[1].x, 2);
  EXPECT_EQ(copy->m_holes[1].m_type, 3);
  EXPECT_EQ(copy->m_textureNo, 2);
  EXPECT_EQ(copy->m_material.power, 9.0f);
  // The copy is changed at two depths, a point inside a hole and the list of holes, because a
  // shallow copy could share either.
  copy->m_holes[0].m_points[1].x = 50;
  copy->m_holes.RemoveAt(1, 1);
  EXPECT_EQ(original.m_holes.GetSize(), 2);
  EXPECT_EQ(original.m_holes[0].m_points[1].x, 1);
}

TEST(OfuGeometry, AssignmentCopiesBothTexturePairsAndKeepsTheTypeCode) {
  const COfuHolePolygon original = polygon_with_two_holes();
  COfuHolePolygon target;
  target = original;
  EXPECT_EQ(target.m_type, 5);
  EXPECT_EQ(target.m_points.GetSize(), 3);
  EXPECT_EQ(target.m_holes.GetSize(), 2);
  EXPECT_EQ(target.m_textureDir.x, 1);
  EXPECT_EQ(target.m_textureOffset.x, 0.5);
  EXPECT_EQ(target.COfuPolygon::m_textureDir.y, 1);

  COfuPolygon base;
  base = original;  // a hole polygon assigned as its outline
  // The code belongs to the target's class and is not copied: the source has 5, the outline stays
  // 3.
  EXPECT_EQ(base.m_type, 3);
  EXPECT_EQ(base.m_points.GetSize(), 3);
}

TEST(OfuGeometry, ExtrusionsCopyTheirFacesDeeply) {
  COfuHoleExtruded original;
  original.m_startFace = polygon_with_two_holes();
  original.m_closeEnd = 1;
  original.m_sideTextureDir = OfuVector3(0, 0, 1);
  std::unique_ptr<COfuGeometry> clone(original.Clone());
  // A cast to a reference throws std::bad_cast on the wrong type, so no null check is needed.
  auto& copy = dynamic_cast<COfuHoleExtruded&>(*clone);
  EXPECT_EQ(copy.m_startFace.m_type, 5);
  EXPECT_EQ(copy.m_startFace.m_holes.GetSize(), 2);
  EXPECT_EQ(copy.m_closeEnd, 1);
  EXPECT_EQ(copy.m_sideTextureDir.z, 1);
  copy.m_startFace.m_holes.RemoveAll();
  EXPECT_EQ(original.m_startFace.m_holes.GetSize(), 2);

  COfuFiniteColumn column;
  column.m_section = square_hole(3);
  column.m_topPlane = {0, 0, 1, -5};
  std::unique_ptr<COfuGeometry> columnClone(column.Clone());
  auto& columnCopy = dynamic_cast<COfuFiniteColumn&>(*columnClone);
  EXPECT_EQ(columnCopy.m_section.m_points.GetSize(), 3);
  EXPECT_EQ(columnCopy.m_topPlane.d, -5);
}

// Counts the geometries a shape deletes.
struct CountedGeometry : COfuGeometry {
  static inline int live = 0;
  CountedGeometry() { ++live; }
  // The copy constructor must count too: the destructor counts down for clones as well, and live
  // would otherwise end below zero.
  CountedGeometry(const CountedGeometry& other) : COfuGeometry(other) { ++live; }
  ~CountedGeometry() override { --live; }
  COfuGeometry* Clone() const override { return new CountedGeometry(*this); }
};

TEST(OfuShape, NodesComeInBlocksOfTenAndDestroyDeletesEveryGeometry) {
  {
    COfuShape shape;
    for (int i = 0; i < 25; ++i) shape.AddGeometry(new CountedGeometry);
    // A null geometry is ignored, so the count stays at 25; 25 nodes in blocks of ten take three
    // blocks.
    shape.AddGeometry(nullptr);
    EXPECT_EQ(shape.GetCount(), 25);
    EXPECT_EQ(shape.GetBlockCount(), 3);
    int walked = 0;
    // Starting from null also checks that the head has no predecessor.
    const COfuShapeNode* previous = nullptr;
    for (const COfuShapeNode* node = shape.GetHead(); node != nullptr; node = node->next, ++walked) {
      EXPECT_EQ(node->prev, previous);
      previous = node;
    }
    EXPECT_EQ(walked, 25);

    COfuShape copy(shape);
    EXPECT_EQ(CountedGeometry::live, 50) << "a copy clones every geometry";

    shape.Destroy();
    // Only the shape's own 25 go; the copy's clones live on.
    EXPECT_EQ(CountedGeometry::live, 25);
    EXPECT_EQ(shape.GetCount(), 0);
    EXPECT_EQ(shape.GetBlockCount(), 0);
    EXPECT_EQ(shape.GetHead(), nullptr);
    shape.AddGeometry(new CountedGeometry);  // usable again after Destroy
    EXPECT_EQ(shape.GetBlockCount(), 1);
  }
  // Read after the inner scope, when the destructors have deleted the copy's 25 and the one added
  // last.
  EXPECT_EQ(CountedGeometry::live, 0);
}

}  // namespace
