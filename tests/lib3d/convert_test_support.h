#pragma once
// Small builders and readers shared by the converter tests.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/shape/ofu_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

namespace convert_test {

inline COfuPolygon polygon(std::initializer_list<OfuVector3> corners) {
  COfuPolygon p;
  for (const OfuVector3& c : corners) p.m_points.Add(c);
  return p;
}

// A square in the plane z, counter-clockwise seen from +z unless asked.
inline COfuPolygon square(double size, double z, bool clockwise = false) {
  if (clockwise) return polygon({{0, 0, z}, {0, size, z}, {size, size, z}, {size, 0, z}});
  return polygon({{0, 0, z}, {size, 0, z}, {size, size, z}, {0, size, z}});
}

inline std::vector<std::array<int, 3>> triangles_of(const CO3duTrianglePolys& set) {
  std::vector<std::array<int, 3>> out;
  for (int k = 0; k < set.m_indexList.GetSize(); ++k) {
    const auto& t = set.m_indexList[k].index;
    out.push_back({static_cast<int>(t[0]), static_cast<int>(t[1]), static_cast<int>(t[2])});
  }
  return out;
}

inline void expect_vec(const OfuVector3& v, double x, double y, double z, const char* what = "") {
  EXPECT_NEAR(v.x, x, 1e-9) << what;
  EXPECT_NEAR(v.y, y, 1e-9) << what;
  EXPECT_NEAR(v.z, z, 1e-9) << what;
}

// Twice the signed area of a triangle of the set seen from +z.
inline double signed_area2(const CO3duTrianglePolys& set, int k) {
  const auto& t = set.m_indexList[k].index;
  const OfuVector3& a = set.m_vertexList[static_cast<int>(t[0])].position;
  const OfuVector3& b = set.m_vertexList[static_cast<int>(t[1])].position;
  const OfuVector3& c = set.m_vertexList[static_cast<int>(t[2])].position;
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace convert_test
