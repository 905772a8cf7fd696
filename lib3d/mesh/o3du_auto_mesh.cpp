#include "lib3d/mesh/o3du_auto_mesh.h"

#include "lib3d/mesh/mesh_region.h"
#include "lib3d/mesh/o3du_delauney.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double distance(const OfuVector2& a, const OfuVector2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance from the unit square of the nodes to each side of the seed.
constexpr double kSeedMargin = 1.0e4;

struct Box {
  double minX, maxX, minY, maxY;
};

// Box of the first count points; count must be at least 1.
Box box_of(const COfuArray<OfuVector2>& points, int count) {
  Box box{points[0].x, points[0].x, points[0].y, points[0].y};
  for (int i = 1; i < count; ++i) {
    box.minX = std::min(box.minX, points[i].x);
    box.maxX = std::max(box.maxX, points[i].x);
    box.minY = std::min(box.minY, points[i].y);
    box.maxY = std::max(box.maxY, points[i].y);
  }
  return box;
}

// Appends the outer ring's vertices as corners; false when the ring is too
// small to enclose anything.
bool add_corners(const COfuHolePolygon2D& region, COfuArray<OfuVector2>& nodes, COfuArray<int>& types) {
  const int corners = region.m_points.GetSize();
  if (corners < 3) return false;
  for (int i = 0; i < corners; ++i) {
    nodes.Add(region.m_points[i]);
    types.Add(0);
  }
  return true;
}

}  // namespace

CO3duAutoMesh::CO3duAutoMesh() : m_pointCap(0) {}
CO3duAutoMesh::CO3duAutoMesh(const CO3duAutoMesh& other) : m_pointCap(other.m_pointCap) {}
CO3duAutoMesh& CO3duAutoMesh::operator=(const CO3duAutoMesh& other) {
  m_pointCap = other.m_pointCap;
  return *this;
}
CO3duAutoMesh::~CO3duAutoMesh() = default;

long CO3duAutoMesh::SmoothingPasses(long divisions, long level) {
  switch (level) {
    case 1: return divisions / 4;
    case 2: return divisions / 2;
    case 3: return divisions;
    default: return 0;
  }
}

void CO3duAutoMesh::Smooth(Nodes& nodes, const Ints& types, const Ints& triangles, long passes) {
  for (long i = 0; i < passes; ++i) LapraceanMethod(nodes, types, triangles);
}

void CO3duAutoMesh::DelaunayTriangulation(Nodes& nodes, Ints& types, Ints& triangles) {
  triangles.RemoveAll();
  const int count = nodes.GetSize();
  if (count == 0) return;
  const auto [minX, maxX, minY, maxY] = box_of(nodes, count);
  const double sx = maxX - minX == 0.0 ? 0.0 : 1.0 / (maxX - minX);
  const double sy = maxY - minY == 0.0 ? 0.0 : 1.0 / (maxY - minY);

  // The nodes go into a unit square, where the triangulator's absolute
  // tolerances fit, in the middle of a seed far larger than it: a triangle
  // along the nodes' convex hull has its circumcircle bulging outwards, and
  // a seed corner inside that circle would take the triangle's place.
  CO3duDelauney delaunay;
  delaunay.InitRectangle(2.0 * kSeedMargin + 1.0, 2.0 * kSeedMargin + 1.0);
  const int inserted = m_pointCap > 0 ? std::min(m_pointCap, count) : count;
  std::vector<int> sourceOf;  // node behind each inserted vertex
  sourceOf.reserve(static_cast<std::size_t>(inserted));
  for (int i = 0; i < inserted; ++i) {
    const double x = (nodes[i].x - minX) * sx + kSeedMargin;
    const double y = (nodes[i].y - minY) * sy + kSeedMargin;
    if (delaunay.AddPoint(x, y)) sourceOf.push_back(i);
  }

  // A rejected node takes no vertex number; its type goes with it. Nodes
  // keep their own coordinates.
  const Nodes workNodes(nodes);
  const Ints workTypes(types);
  nodes.RemoveAll();
  types.RemoveAll();
  for (int v = 4; v < delaunay.GetVertexCount(); ++v) {
    const int source = sourceOf[static_cast<std::size_t>(v - 4)];
    nodes.Add(workNodes[source]);
    types.Add(source < workTypes.GetSize() ? workTypes[source] : 2);
  }
  for (int t = 0; t < delaunay.GetTriangleCount(); ++t) {
    int a, b, c;
    delaunay.GetTriangle(t, a, b, c);
    if (a < 4 || b < 4 || c < 4) continue;
    triangles.Add(a - 4);
    triangles.Add(b - 4);
    triangles.Add(c - 4);
  }
}

int CO3duAutoMesh::DivisionType01(COfuHolePolygon2D& region, Nodes& nodes, Ints& types, Ints& triangles, long divisions,
                                  long level) {
  const COfuArray<OfuVector2>& ring = region.m_points;
  if (!add_corners(region, nodes, types)) return 0;
  const int corners = ring.GetSize();
  const long n = std::max(divisions, 1L);
  COfuArray<int> tags;  // outline edge of each node; -1 corner, -2 grid
  for (int i = 0; i < corners; ++i) tags.Add(-1);
  // Plain names, not a structured binding: the lambdas below use them.
  const Box box = box_of(ring, corners);
  const double minX = box.minX, maxX = box.maxX, minY = box.minY, maxY = box.maxY;
  const double h = std::max(maxX - minX, maxY - minY) / static_cast<double>(n);
  if (!(h > 0.0)) return 0;
  const auto columns = [&](auto&& each) {
    for (long k = 0; minX + h * k < maxX + 0.01 * h; ++k) each(minX + h * k);
  };
  const auto rows = [&](auto&& each) {
    for (long k = 0; minY + h * k < maxY + 0.01 * h; ++k) each(minY + h * k);
  };

  // Grid lines crossing the outline.
  for (int e = 0; e < corners; ++e) {
    const OfuVector2& a = ring[e];
    const OfuVector2& b = ring[(e + 1) % corners];
    const auto cross = [&](double x3, double y3, double x4, double y4) {
      double x = 0.0, y = 0.0;
      if (GetIntersection(a.x, a.y, b.x, b.y, x3, y3, x4, y4, x, y, 0, 0.0) != 1) return;
      nodes.Add(OfuVector2(x, y));
      types.Add(1);
      tags.Add(e);
    };
    columns([&](double x) { cross(x, minY, x, maxY); });
    rows([&](double y) { cross(minX, y, maxX, y); });
  }
  const int outline = nodes.GetSize();
  columns([&](double x) {
    rows([&](double y) {
      const OfuVector2 p(x, y);
      if (!O3duRegionTest(region, p)) return;
      nodes.Add(p);
      types.Add(2);
      tags.Add(-2);
    });
  });

  // Thinning: no grid node within half a step of the outline's nodes, no
  // crossing within half a step of a corner or of a crossing on its edge.
  std::vector<char> gone(static_cast<std::size_t>(nodes.GetSize()), 0);
  for (int g = outline; g < nodes.GetSize(); ++g) {
    for (int r = 0; r < outline; ++r) {
      if (distance(nodes[g], nodes[r]) < 0.5 * h) {
        gone[static_cast<std::size_t>(g)] = 1;
        break;
      }
    }
  }
  for (int r = 0; r < outline; ++r) {
    if (gone[static_cast<std::size_t>(r)]) continue;
    for (int c = corners; c < outline; ++c) {
      if (c == r || gone[static_cast<std::size_t>(c)]) continue;
      if ((tags[r] == -1 || tags[r] == tags[c]) && distance(nodes[r], nodes[c]) < 0.5 * h) {
        gone[static_cast<std::size_t>(c)] = 1;
      }
    }
  }
  for (int i = nodes.GetSize() - 1; i >= 0; --i) {
    if (!gone[static_cast<std::size_t>(i)]) continue;
    nodes.RemoveAt(i);
    types.RemoveAt(i);
    tags.RemoveAt(i);
  }

  // Even spacing of the crossings along each edge.
  for (int e = 0; e < corners; ++e) {
    std::vector<int> onEdge;
    for (int i = 0; i < nodes.GetSize(); ++i) {
      if (tags[i] == e) onEdge.push_back(i);
    }
    const OfuVector2& a = ring[e];
    const OfuVector2& b = ring[(e + 1) % corners];
    const double parts = static_cast<double>(onEdge.size() + 1);
    for (std::size_t j = 0; j < onEdge.size(); ++j) {
      const double f = static_cast<double>(j + 1) / parts;
      nodes[onEdge[j]] = OfuVector2(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
    }
  }

  // A slight shear keeps the grid's rows from being co-circular.
  for (int i = 0; i < nodes.GetSize(); ++i) nodes[i].x += 0.01 * nodes[i].y;
  DelaunayTriangulation(nodes, types, triangles);
  for (int i = 0; i < nodes.GetSize(); ++i) nodes[i].x -= 0.01 * nodes[i].y;
  RemoveTriangle(nodes, triangles, region);
  Smooth(nodes, types, triangles, SmoothingPasses(n, level));
  return 0;
}

int CO3duAutoMesh::DivisionType02(COfuHolePolygon2D& region, Nodes& nodes, Ints& types, Ints& triangles, long divisions,
                                  long level) {
  if (!add_corners(region, nodes, types)) return 0;
  DelaunayTriangulation(nodes, types, triangles);
  RemoveTriangle(nodes, triangles, region);
  SubdivideInRegion(region, Nodes(nodes), nodes, types, triangles, divisions, -1, level);
  return 0;
}

int CO3duAutoMesh::DivisionType03(COfuHolePolygon2D& region, Nodes& nodes, Ints& types, Ints& triangles, long divisions,
                                  long level) {
  if (!add_corners(region, nodes, types)) return 0;
  const int m = region.m_points.GetSize();
  double sumX = 0.0, sumY = 0.0;
  for (int i = 0; i < m; ++i) {
    sumX += region.m_points[i].x;
    sumY += region.m_points[i].y;
  }
  nodes.Add(OfuVector2(sumX / m, sumY / m));
  types.Add(1);
  for (int f = 0; f < m; ++f) {
    triangles.Add(f);
    triangles.Add((f + 1) % m);
    triangles.Add(m);
  }
  // The centre is typed as outline while the edges are, so that its
  // spokes count as interior; then it is interior itself.
  SubdivideInRegion(region, Nodes(nodes), nodes, types, triangles, divisions, m, level);
  return 0;
}

void CO3duAutoMesh::SubdivideInRegion(const COfuHolePolygon2D& region, const Nodes& source, Nodes& nodes, Ints& types,
                                      Ints& triangles, long divisions, int interiorSource, long level) {
  Subdivide(source, nodes, types, triangles, static_cast<int>(std::max(divisions, 0L)), interiorSource);
  RemovePoint(nodes, types, triangles, region);
  RemoveTriangle(nodes, triangles, region);
  Smooth(nodes, types, triangles, SmoothingPasses(divisions, level));
}

int CO3duAutoMesh::DivisionType03(COfuHolePolygon2D& region, CO3duPoint2List& nodes, CO3duIntegerList& types,
                                  CO3duIntegerList& triangles, long divisions, long level) {
  COfuHolePolygon2D outer;
  outer.m_points.Copy(region.m_points);
  Nodes meshNodes;
  Ints meshTypes, meshTriangles;
  const int result = DivisionType03(outer, meshNodes, meshTypes, meshTriangles, divisions, level);
  nodes.m_array.Copy(meshNodes);
  types.m_array.Copy(meshTypes);
  triangles.m_array.Copy(meshTriangles);
  return result;
}
