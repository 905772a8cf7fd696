// The cap of a cut: the cut's segments welded into a loop on the plane and
// filled.
#include "lib3d/mesh/o3du_math_primitive.h"

#include "lib3d/convert/polygon_to_primitive.h"
#include "lib3d/math/ofu_vector_math.h"
#include "lib3d/shape/ofu_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Segment ends are welded on a grid of this many cells a side over the
// segments' box.
constexpr int kWeldGrid = 1000;

// Predecessors of a shortest-path search from node 0 over unit edges,
// visiting equal distances in node order (as a plain Dijkstra over the
// adjacency table does); -2 marks a node not reached.
std::vector<int> search_from_start(const std::vector<std::vector<int>>& adjacent) {
  std::vector<int> predecessor(adjacent.size(), -2);
  predecessor[0] = -1;
  std::vector<int> level{0}, next;
  while (!level.empty()) {
    std::sort(level.begin(), level.end());
    next.clear();
    for (const int u : level) {
      for (const int v : adjacent[static_cast<std::size_t>(u)]) {
        if (predecessor[static_cast<std::size_t>(v)] != -2) continue;
        predecessor[static_cast<std::size_t>(v)] = u;
        next.push_back(v);
      }
    }
    level.swap(next);
  }
  return predecessor;
}

}  // namespace

void CO3duMathPrimitive::Make2DEdgeToPolygon(const CO3duPoint3List& starts, const CO3duPoint3List& ends,
                                             const OfuVector2& boxMax, const OfuVector2& boxMin,
                                             CO3duTrianglePolys* cap, const _OfuMaterial& material, int textureNo,
                                             double textureWidth, double textureHeight) {
  const int segments = std::min(starts.GetSize(), ends.GetSize());
  if (cap == nullptr || segments == 0) return;
  const double width = std::fabs(boxMax.x - boxMin.x), height = std::fabs(boxMax.y - boxMin.y);
  const double extent = width > height ? width : height;
  // Segments that all fall on one point enclose nothing.
  if (!(extent > 0.0) || !std::isfinite(extent)) return;
  const double scale = (kWeldGrid - 1) / extent;

  std::vector<int> grid(static_cast<std::size_t>(kWeldGrid) * kWeldGrid, -1);
  std::vector<OfuVector3> position;
  std::vector<std::vector<int>> adjacent;
  const auto weld = [&](const OfuVector3& p) {
    const int cx = std::clamp(static_cast<int>((p.x - boxMin.x) * scale), 0, kWeldGrid - 1);
    const int cy = std::clamp(static_cast<int>((p.y - boxMin.y) * scale), 0, kWeldGrid - 1);
    const auto cell = [&grid](int x, int y) -> int& { return grid[static_cast<std::size_t>(y) * kWeldGrid + x]; };
    if (cell(cx, cy) < 0) {
      const int id = static_cast<int>(position.size());
      position.emplace_back();
      adjacent.emplace_back();
      for (int x = std::max(cx - 1, 0); x <= cx; ++x) {
        for (int y = std::max(cy - 1, 0); y <= cy; ++y) cell(x, y) = id;
      }
    }
    const int node = cell(cx, cy);
    position[static_cast<std::size_t>(node)] = p;
    return node;
  };
  const auto link = [&adjacent](int a, int b) {
    std::vector<int>& row = adjacent[static_cast<std::size_t>(a)];
    if (std::find(row.begin(), row.end(), b) == row.end()) row.push_back(b);
  };
  for (int k = 0; k < segments; ++k) {
    const int a = weld(starts[k]);
    const int b = weld(ends[k]);
    link(a, b);
    link(b, a);
  }
  grid = {};
  const int nodes = static_cast<int>(position.size());
  if (nodes < 3) return;

  // The loop through the first segment: the way from its start back to its
  // end without using it.
  const auto unlink = [&adjacent](int a, int b) {
    std::vector<int>& row = adjacent[static_cast<std::size_t>(a)];
    row.erase(std::remove(row.begin(), row.end(), b), row.end());
  };
  unlink(0, 1);
  unlink(1, 0);
  const std::vector<int> predecessor = search_from_start(adjacent);
  COfuPolygon polygon;
  polygon.m_material = material;
  polygon.m_textureNo = textureNo;
  polygon.m_textureWidth = textureWidth;
  polygon.m_textureHeight = textureHeight;
  int current = 1;
  polygon.m_points.Add(position[1]);
  while (predecessor[static_cast<std::size_t>(current)] >= 0) {
    current = predecessor[static_cast<std::size_t>(current)];
    polygon.m_points.Add(position[static_cast<std::size_t>(current)]);
    if (current == 0) break;
  }
  if (polygon.m_points.GetSize() < 3) return;

  // The cap faces −z of the plane frame whichever way the loop runs.
  OfuVector3 normal;
  CalcArrayNormal(polygon.m_points, polygon.m_points.GetSize(), normal);
  CO3duPolygonToPrimitive::ConvertSolidPolygont(&polygon, *cap, normal.z >= 0.0 ? 1 : 0, 0);
  if (cap->m_indexList.GetSize() == 0) cap->m_vertexList.RemoveAll();
}
