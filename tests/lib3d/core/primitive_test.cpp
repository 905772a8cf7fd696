/*
 * Checks the starting values, the clearing and the copying of triangle sets and of the primitives
 * that hold them. A primitive owns a list of sets and each set owns its vertex and index lists, so
 * a copy has to reach through two levels of lists. The helper three_set_primitive builds such a
 * nested value for the copy test.
 */
#include "lib3d/core/o3du_primitive.h"

#include <gtest/gtest.h>

namespace {

TEST(O3duTrianglePolys, NewSetIsAYellowTriangleStrip) {
  const CO3duTrianglePolys set;
  EXPECT_EQ(set.m_type, O3DU_TRIANGLE_STRIP);
  EXPECT_EQ(set.m_material.diffuse.r, 0.8f);
  EXPECT_EQ(set.m_material.diffuse.g, 0.8f);
  EXPECT_EQ(set.m_material.diffuse.b, 0.0f);
  EXPECT_EQ(set.m_material.emissive.a, 0.0f);
  EXPECT_EQ(set.m_material.power, 80.0f);
  EXPECT_EQ(set.m_lineWidth, 1.0f);
  EXPECT_EQ(set.m_vertexList.GetSize(), 0);
}

TEST(O3duTrianglePolys, RemoveAllResetsTheKindButKeepsTheLook) {
  CO3duTrianglePolys set;
  // Each field is moved away from its starting value first, so the checks can tell a reset field
  // from one that RemoveAll leaves alone.
  set.m_type = O3DU_INDEXED_TRIANGLES;
  set.m_materialMode = O3DU_TEXTURE;
  set.m_textureNo = 3;
  set.m_material.power = 5.0f;
  set.m_lineWidth = 2.5f;
  set.m_vertexList.SetSize(3, -1);
  set.m_indexList.SetSize(1, -1);
  set.RemoveAll();
  EXPECT_EQ(set.m_type, O3DU_TRIANGLE_STRIP);
  EXPECT_EQ(set.m_materialMode, O3DU_MATERIAL_COLOR);
  EXPECT_EQ(set.m_textureNo, 0);
  EXPECT_EQ(set.m_material.power, 5.0f);
  EXPECT_EQ(set.m_lineWidth, 2.5f);
  EXPECT_EQ(set.m_vertexList.GetSize(), 0);
  EXPECT_EQ(set.m_indexList.GetSize(), 0);
}

TEST(O3duPrimitive, NewPrimitiveIsVisibleFilledAndUnplaced) {
  const CO3duPrimitive primitive;
  EXPECT_EQ(primitive.m_drawMode, 2);
  EXPECT_EQ(primitive.m_layer, 0);
  EXPECT_EQ(primitive.m_polygonMode, 0);
  EXPECT_EQ(primitive.m_2D, 0);
  const OfuMatrix4x4 identity;
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(primitive.m_matrix.m[k], identity.m[k]);
    EXPECT_EQ(primitive.m_textureMatrix.m[k], identity.m[k]);
  }
}

CO3duPrimitive three_set_primitive() {
  CO3duPrimitive primitive;
  primitive.m_layer = 4;
  primitive.m_matrix.m[12] = 7.0;
  for (int i = 0; i < 3; ++i) {
    CO3duTrianglePolys set;
    // The types 0, 1 and 2 and the matching x positions mark each set, so a swapped or lost set is
    // noticed after copying.
    set.m_type = i;
    _R3idVertex vertex;
    vertex.position = OfuVector3(i, 0, 0);
    set.m_vertexList.Add(vertex);
    primitive.m_polygonList.Add(set);
  }
  return primitive;
}

TEST(O3duPrimitive, CopiesAreDeepAndIndependent) {
  const CO3duPrimitive original = three_set_primitive();
  CO3duPrimitive copy(original);
  CO3duPrimitive assigned;
  assigned = original;
  // The copy constructor and the assignment go through the same checks. Writing 99 into a nested
  // vertex and then emptying the copy would both reach the original if any list were shared.
  for (CO3duPrimitive* p : {&copy, &assigned}) {
    EXPECT_EQ(p->m_layer, 4);
    EXPECT_EQ(p->m_matrix.m[12], 7.0);
    ASSERT_EQ(p->m_polygonList.GetSize(), 3);
    EXPECT_EQ(p->m_polygonList[2].m_vertexList[0].position.x, 2.0);
    p->m_polygonList[0].m_vertexList[0].position.x = 99;
    p->DeleteAll();
    EXPECT_EQ(p->m_polygonList.GetSize(), 0);
    EXPECT_EQ(p->m_layer, 4) << "DeleteAll keeps the other fields";
  }
  ASSERT_EQ(original.m_polygonList.GetSize(), 3);
  EXPECT_EQ(original.m_polygonList[0].m_vertexList[0].position.x, 0.0);
  EXPECT_EQ(original.m_polygonList[1].m_type, 1);
}

}  // namespace
