/*
 * Compares two primitives set by set, in list order, and stops at the first difference. The result
 * carries a message with the set's index, so a test can use it directly in EXPECT_TRUE. The same
 * sets in another order count as different.
 */
#pragma once
// Whether two primitives read back from the model hold the same sets:
// every field, and every vertex and index bit for bit.

#include "lib3d/core/o3du_primitive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lib3d_test {

inline ::testing::AssertionResult same_sets(const CO3duPrimitive& a, const CO3duPrimitive& b) {
  if (a.m_polygonList.GetSize() != b.m_polygonList.GetSize()) return ::testing::AssertionFailure() << "set count";
  for (int i = 0; i < a.m_polygonList.GetSize(); ++i) {
    const CO3duTrianglePolys& x = a.m_polygonList[i];
    const CO3duTrianglePolys& y = b.m_polygonList[i];
    const int n = x.m_vertexList.GetSize();
    const int m = x.m_indexList.GetSize();
    // The order of the terms matters: the sizes are compared before the lists' memory, so memcmp
    // stays inside both, and an empty list is skipped because it has no element 0. Comparing bytes
    // also tells 0.0 from -0.0.
    const bool same = x.m_type == y.m_type && x.m_materialMode == y.m_materialMode && x.m_lineWidth == y.m_lineWidth &&
                      x.m_textureNo == y.m_textureNo &&
                      std::memcmp(&x.m_material, &y.m_material, sizeof x.m_material) == 0 &&
                      n == y.m_vertexList.GetSize() && m == y.m_indexList.GetSize() &&
                      (n == 0 || std::memcmp(&x.m_vertexList[0], &y.m_vertexList[0], n * sizeof(_R3idVertex)) == 0) &&
                      (m == 0 || std::memcmp(&x.m_indexList[0], &y.m_indexList[0], m * sizeof(_R3idVertexIndex)) == 0);
    if (!same) return ::testing::AssertionFailure() << "set " << i;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace lib3d_test
