#pragma once
// Small builders and readers shared by the converter tests.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/shape/ofu_geometry.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace convert_test {

inline COfuPolygon polygon(std::initializer_list<OfuVector3> corners) {
  COfuPolygon p;
  for (const OfuVector3& c : corners) p.m_points.Add(c);
  return p;
}

inline std::vector<std::array<int, 3>> triangles_of(const CO3duTrianglePolys& set) {
  std::vector<std::array<int, 3>> out;
  for (int k = 0; k < set.m_indexList.GetSize(); ++k) {
    const auto& t = set.m_indexList[k].index;
    out.push_back({static_cast<int>(t[0]), static_cast<int>(t[1]), static_cast<int>(t[2])});
  }
  return out;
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
