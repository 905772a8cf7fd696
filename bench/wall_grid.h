#pragma once
// The shapes of the drawing benchmarks: small double-sided grids, lit, each
// at its place of a 40 x 25 wall standing in the plane y = 0.

#include <cstdint>

#include "lib3d/core/o3du_primitive.h"

namespace bench {

// Shape `index` of the wall, in cells of `unit` (a grid spans 0.9 of one)
// of `grid` x `grid` squares, two triangles each, on both sides.
inline CO3duPrimitive wall_grid_shape(int index, int grid, double unit) {
  CO3duPrimitive p;
  p.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = p.m_polygonList[0];
  set.m_type = O3DU_INDEXED_TRIANGLES;
  set.m_material.diffuse = {0.2f + 0.6f * (index % 7) / 7.0f, 0.5f, 0.3f, 1.0f};
  const double x0 = ((index % 40) - 20.0) * unit;
  const double z0 = ((index / 40) - 12.5) * unit;
  for (int side = 0; side < 2; ++side) {
    const int base = set.m_vertexList.GetSize();
    for (int j = 0; j <= grid; ++j) {
      for (int i = 0; i <= grid; ++i) {
        _R3idVertex v;
        v.position = OfuVector3(x0 + 0.9 * unit * i / grid, side * 0.01 * unit, z0 + 0.9 * unit * j / grid);
        v.normal = OfuVector3(0, side == 0 ? -1 : 1, 0);
        set.m_vertexList.Add(v);
      }
    }
    for (int j = 0; j < grid; ++j) {
      for (int i = 0; i < grid; ++i) {
        const std::uint32_t a = base + j * (grid + 1) + i, b = a + 1, c = a + grid + 1, d = c + 1;
        if (side == 0) {
          set.m_indexList.Add({{a, b, d}});
          set.m_indexList.Add({{a, d, c}});
        } else {
          set.m_indexList.Add({{a, d, b}});
          set.m_indexList.Add({{a, c, d}});
        }
      }
    }
  }
  return p;
}

}  // namespace bench
